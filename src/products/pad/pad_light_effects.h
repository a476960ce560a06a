// The mouse pad's own light effects. Its lights are one row (lights 0 to count - 1) for the wave and
// the flow, and seven pairs mirrored about the middle for the paired flow. The flows are driven by
// the per-light levels and the column marks: a marked column place re-lights its unit to full and the
// marks travel, so a bright band runs along the pad and fades behind itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "lighting/light_state.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::LightInfoRecord;

// The pad's light pairs, from the ends of the row inwards: the paired flow lights both of a pair alike.
inline constexpr std::array<std::pair<std::size_t, std::size_t>, 7> kPadLightPairs = {
    {{1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}};

// What the flows carry between steps beside the light state.
struct PadFlowProgress {
  uint8_t passes = 0;  // the marks move on every second step
};

// A wave along the row: through the hue wheel (colourful) or the user's colour rising and falling.
void StepPadWave(LightState& state, const LightInfoRecord& settings);
// A bright band flowing along the row in the direction the settings give.
void StepPadFlow(LightState& state, const LightInfoRecord& settings, PadFlowProgress& flow);
// The same band flowing over the seven pairs.
void StepPadPairedFlow(LightState& state, const LightInfoRecord& settings, PadFlowProgress& flow);
// Starts a flow afresh: every level and mark cleared, the first column place marked.
void RestartPadFlow(LightState& state, PadFlowProgress& flow);

}  // namespace tavlin::lighting
