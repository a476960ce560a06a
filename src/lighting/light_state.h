// A device's light state: the light entries it shows, the phase, colour index and blink state the
// base effects advance from step to step, and the per-light levels of the level-driven effects.
// The device driver owns one; its preview thread runs the effects on it and its UI side reads the
// entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lighting/light_clock.h"
#include "lighting/light_entries.h"
#include "lighting/light_levels.h"

namespace tavlin::lighting {

// What a base effect carries from one step to the next (preview thread only).
struct EffectProgress {
  uint8_t phase = 0;
  uint8_t colourIndex = 0;
  bool blinkOn = false;
  TickMs lastBlinkToggle = 0;
};

struct LightState {
  explicit LightState(std::size_t lightCount = 0) : entries(lightCount) {}

  LightEntries entries;
  EffectProgress progress;
  LightLevels levels;
};

}  // namespace tavlin::lighting
