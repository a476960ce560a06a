// The base light effects every device shares: each call is one step of the effect, run by the
// device's preview thread, and rewrites every light entry from the current light settings. The
// settings' direction byte chooses the way the phase runs (forward when nonzero).
#pragma once

#include "lighting/light_clock.h"
#include "lighting/light_state.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::LightInfoRecord;

// Breathing through the hue wheel (colourful) or in the user's colour: one breathing-curve
// position per step; a new wheel colour, 16 entries on, each time the breath starts again.
void StepBreathingCycle(LightState& state, const LightInfoRecord& settings);
// The same breath through the four fixed colours.
void StepBreathingFourColours(LightState& state, const LightInfoRecord& settings);
// The user's colour at the level's brightness.
void StepStatic(LightState& state, const LightInfoRecord& settings);
// Every light the same wheel colour, one wheel position per step.
void StepSpectrum(LightState& state, const LightInfoRecord& settings);
// On and off, each half-period as long as the speed says; a new wheel colour (colourful) each
// toggle.
void StepBlinkCycle(LightState& state, const LightInfoRecord& settings, TickMs now);
// The same blinking through the four fixed colours.
void StepBlinkFourColours(LightState& state, const LightInfoRecord& settings, TickMs now);
// Every light dark.
void LightsOff(LightState& state);

}  // namespace tavlin::lighting
