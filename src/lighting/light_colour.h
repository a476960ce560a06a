// Colours as the lights keep them: red, green and blue bytes, and a light entry that adds the
// brightness the light shows them at.
#pragma once

#include <cstdint>

namespace tavlin::lighting {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// One light: its colour and brightness (0-255 each). Packed, as devices and the lighting
// synchronisation pass it around, it is red | green << 8 | blue << 16 | brightness << 24.
struct LightEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t brightness = 0;

  bool operator==(const LightEntry&) const = default;

  constexpr LightEntry() = default;
  constexpr LightEntry(uint8_t r, uint8_t g, uint8_t b, uint8_t level)
      : red(r), green(g), blue(b), brightness(level) {}
  constexpr LightEntry(Rgb colour, uint8_t level)
      : red(colour.red), green(colour.green), blue(colour.blue), brightness(level) {}

  constexpr Rgb colour() const { return Rgb{red, green, blue}; }

  constexpr uint32_t Packed() const {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(brightness) << 24;
  }
  static constexpr LightEntry FromPacked(uint32_t packed) {
    return LightEntry(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                      static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 24));
  }
};

// A dark light: black at brightness 0.
inline constexpr LightEntry kLightOff{};

// a × b / 256, rounded down: a table brightness scaled by a curve value or a level.
constexpr uint8_t ScaleBrightness(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((static_cast<unsigned>(a) * b) >> 8);
}

}  // namespace tavlin::lighting
