// The hue wheel every colourful effect walks: 192 colours in six segments of 32, from red through
// yellow, green, cyan, blue and magenta back towards red.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/light_colour.h"

namespace tavlin::lighting {

inline constexpr std::size_t kHueWheelSize = 192;
inline constexpr std::size_t kHueSegment = 32;

// One channel climbing to full within a segment, and one falling from nearly full to zero.
inline constexpr std::array<uint8_t, kHueSegment> kHueRise = {
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
inline constexpr std::array<uint8_t, kHueSegment> kHueFall = {
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};

namespace detail {
constexpr std::array<Rgb, kHueWheelSize> MakeHueWheel() {
  std::array<Rgb, kHueWheelSize> wheel{};
  for (std::size_t k = 0; k < kHueSegment; ++k) {
    const uint8_t up = kHueRise[k];
    const uint8_t down = kHueFall[k];
    wheel[k] = {255, up, 0};
    wheel[kHueSegment + k] = {down, 255, 0};
    wheel[2 * kHueSegment + k] = {0, 255, up};
    wheel[3 * kHueSegment + k] = {0, down, 255};
    wheel[4 * kHueSegment + k] = {up, 0, 255};
    wheel[5 * kHueSegment + k] = {255, 0, down};
  }
  return wheel;
}
}  // namespace detail

inline constexpr std::array<Rgb, kHueWheelSize> kHueWheel = detail::MakeHueWheel();

// The wheel colour at a position. Positions past the wheel (some effects let their colour index
// run on to 255) continue round it instead of reading beyond the table.
constexpr Rgb HueColour(std::size_t position) { return kHueWheel[position % kHueWheelSize]; }

}  // namespace tavlin::lighting
