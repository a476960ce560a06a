// How each of our products looks as a controller: its kind, its zones with their LEDs (each LED one of
// the product's lights), and which of its light modes take a speed, a direction or a colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "products/product_catalogue.h"
#include "sdk_server/controller_data.h"

namespace tavlin::sdk {

struct ProductLayout {
  DeviceKind kind = DeviceKind::Keyboard;
  std::vector<Zone> zones;
  std::vector<Led> leds;  // zone by zone; Led::value is the product's light index
};

// The keyboard: one matrix zone over its key picture's grid (6 rows by 23 columns), an LED for every
// key with a light, named after the key. The mouse: its light strip and its logo. The pad: its edge.
// The headset: its earcups.
const ProductLayout& LayoutOf(catalogue::DeviceFamily family);

// Our products' speeds and brightness levels count 0-4.
inline constexpr uint32_t kModeLevels = 4;

struct ModeTraits {
  bool speed = false;
  bool direction = false;
  bool colour = false;
  bool brightness = true;
};

// What the light page offers for mode `index` of the product's list.
ModeTraits TraitsOf(catalogue::DeviceFamily family, std::size_t index);

// A mode's name from its text key: "light_mode_breathing_four_colours_text" reads "Breathing four colours".
std::string ModeNameOf(const std::string& textKey);

}  // namespace tavlin::sdk
