// The mouse's own light effects. Its 15 lights stand in 7 columns from front to back; the wave and the
// column flow light a column at a time, and the reactive effect flares every light on a click and lets
// it fade.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lighting/light_state.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::LightInfoRecord;

inline constexpr std::size_t kMouseLights = 15;
inline constexpr std::size_t kMouseColumns = 7;

// The lights of column `column` (0-6); empty beyond.
std::span<const std::size_t> MouseColumn(std::size_t column);

// Per light: 1 while the flare rises, 2 while it fades, 0 at rest; and the wheel colour it shows.
struct MouseReactive {
  std::array<uint8_t, kMouseLights> phase{};
  std::array<uint8_t, kMouseLights> colourIndex{};
  uint32_t seed = 1;  // the colours' pseudo-random sequence
};

// A wave over the columns: through the hue wheel (colourful) or the user's colour rising and falling.
void StepMouseWave(LightState& state, const LightInfoRecord& settings);
// A click: every light flares at full level in a colour of its own.
void TriggerMouseReactive(LightState& state, MouseReactive& reactive);
// One step of the flares.
void StepMouseReactive(LightState& state, const LightInfoRecord& settings, MouseReactive& reactive);
// One bright column circling through the 23 column places, seen while it passes places 0-6.
void StepMouseColumnFlow(LightState& state, const LightInfoRecord& settings);
// Starts the column flow afresh: levels and marks cleared, place 0 marked.
void RestartMouseColumnFlow(LightState& state);

}  // namespace tavlin::lighting
