// The main window (offscreen) over a simulator where only the mouse is attached, on its cable, with
// the mouse's page listed and selected.
#pragma once

#include "product_window.h"
#include "products/mouse/mouse_settings_block.h"

namespace tavlin::devices {

class MouseWindow : public ProductWindow {
 public:
  MouseWindow() : ProductWindow(sim::Product::Mouse, kMouseClass) {}

  sim::SimDevice& Mouse() { return Device(); }
  // The settings block of page 0 as the mouse keeps it.
  std::vector<uint8_t> Block() {
    return Mouse().ReadMemory(sim::Region::Config, *MouseBlockOffset(0), kMouseBlockWritten);
  }
};

}  // namespace tavlin::devices
