// The main window (offscreen) over a simulator where only the mouse pad is on its cable, with the
// pad's page listed and selected.
#pragma once

#include "product_window.h"

namespace tavlin::devices {

class PadWindow : public ProductWindow {
 public:
  PadWindow() : ProductWindow(sim::Product::MousePad, kMousePadClass) {}
  sim::SimDevice& Pad() { return Device(); }
};

}  // namespace tavlin::devices
