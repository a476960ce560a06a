// The headset's own wave: through the hue wheel with the lights 16 wheel places apart (colourful),
// or the user's colour rising and falling along the lights, 10 curve places apart, three places a
// step. Its flows are the pad's (the same units, levels and marks).
#pragma once

#include "lighting/light_state.h"
#include "profiles/profile_records.h"

namespace tavlin::headset {

void StepWheelWave(lighting::LightState& state, const profiles::LightInfoRecord& settings);

}  // namespace tavlin::headset
