// Small builders the lighting tests share.
#pragma once

#include <cstdint>
#include <vector>

#include "lighting/light_colour.h"
#include "lighting/light_entries.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting::testing {

// Fields this builder doesn't set keep the record's defaults; the colour defaults to {10, 20, 30}.
inline profiles::LightInfoRecord Settings(uint8_t brightness, uint8_t speed, uint8_t direction,
                                          uint8_t multiColor, Rgb colour = {10, 20, 30}) {
  profiles::LightInfoRecord settings;
  settings.brightness = brightness;
  settings.speed = speed;
  settings.direction = direction;
  settings.multiColor = multiColor;
  settings.red = colour.red;
  settings.green = colour.green;
  settings.blue = colour.blue;
  return settings;
}

// Brightness defaults to setting 4, and the step's time is given in milliseconds.
inline profiles::EffectStep Step(uint8_t mode, uint8_t speed, int32_t timeMs, Rgb colour = {200, 100, 50},
                                 uint8_t brightness = 4, uint8_t multiColor = 0, uint8_t direction = 0) {
  profiles::EffectStep step;
  step.mode = mode;
  step.brightness = brightness;
  step.speed = speed;
  step.direction = direction;
  step.multiColor = multiColor;
  step.red = colour.red;
  step.green = colour.green;
  step.blue = colour.blue;
  step.time = timeMs;
  return step;
}

// present defaults to 1, so an entry counts as in the profile unless a test passes 0; breathing
// and colour cycle entries with present 0 are left untouched by the player.
inline profiles::LightModeEntry Entry(uint8_t mode, uint8_t speed, Rgb colour = {40, 80, 120},
                                      uint8_t brightness = 4, uint8_t multiColor = 0, uint8_t present = 1) {
  profiles::LightModeEntry entry;
  entry.mode = mode;
  entry.brightness = brightness;
  entry.speed = speed;
  entry.multiColor = multiColor;
  entry.red = colour.red;
  entry.green = colour.green;
  entry.blue = colour.blue;
  entry.present = present;
  return entry;
}

// A colour no effect draws, to see which lights an effect left alone.
inline constexpr LightEntry kMarker{7, 7, 7, 7};

// Compares every light in a snapshot against expected; an empty list gives true.
inline bool AllLightsAre(const LightEntries& lights, LightEntry expected) {
  for (const LightEntry& light : lights.Snapshot()) {
    if (light != expected) return false;
  }
  return true;
}

}  // namespace tavlin::lighting::testing

namespace tavlin::lighting {
// Readable failures: "(r, g, b @ brightness)".
inline void PrintTo(const LightEntry& e, std::ostream* os) {
  *os << "(" << int{e.red} << ", " << int{e.green} << ", " << int{e.blue} << " @ " << int{e.brightness}
      << ")";
}
// Both printers sit in tavlin::lighting so googletest finds them by argument-dependent lookup;
// int{} makes the 8-bit channels print as numbers, not characters.
inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}
}  // namespace tavlin::lighting
