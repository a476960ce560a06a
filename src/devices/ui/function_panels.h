#pragma once

// Where each function-panel mode of a device page lives: a page of the function switch, or a page of the
// key-function switch (which itself is page 0 of the function switch).

#include <array>
#include <cstdint>

#include "products/product_catalogue.h"

namespace tavlin::devices {

struct FunctionPanelPlace {
  int functionPage = 0;     // page of "device_function_switch"
  int keyFunctionPage = 0;  // page of "device_key_function_switch"; -1 when the panel is not on it
};

struct FunctionPanelRow {
  int mode;
  FunctionPanelPlace place;
};

// Modes not listed (1, lighting, among them) show page 0 of the key-function switch.
inline constexpr std::array<FunctionPanelRow, 6> kFunctionPanels{{
    {2, {0, 1}},   // keys
    {6, {0, 1}},   // voice
    {3, {1, -1}},  // macros
    {8, {1, -1}},  // virtual 7.1
    {5, {2, -1}},  // pointer
    {7, {0, 2}},   // voice effects
}};
inline constexpr int kSystemMode = 4;
inline constexpr int kVoiceEffectsMode = 7;               // where the system mode goes on the other products
inline constexpr FunctionPanelPlace kSystemPanel{3, -1};  // keyboard and mouse by cable only

constexpr FunctionPanelPlace FunctionPanelOf(int mode, uint16_t deviceType) {
  if (mode == kSystemMode) {
    if (catalogue::IsKeyProductByCable(deviceType)) return kSystemPanel;
    mode = kVoiceEffectsMode;
  }
  for (const FunctionPanelRow& row : kFunctionPanels)
    if (row.mode == mode) return row.place;
  return {0, 0};
}

}  // namespace tavlin::devices
