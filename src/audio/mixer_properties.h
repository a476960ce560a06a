// The headset's microphone and monitoring properties on a sound card's mixer controls.
//
// Levels travel as fractions 0.0–1.0 of a control's raw range; mutes as 1 (switch off) or 0; the
// limits ("GetMaxVol", "GetMinVol", "GetVolStep" and their "GetAA" twins) and "VolumeControl" in dB
// when the control reports dB, in raw units otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audio/mixer_controls.h"

namespace tavlin::audio {

enum class MixerRole { Microphone, Monitoring };

// True when `property` is one of the mixer-backed properties.
bool IsMixerProperty(std::string_view property);

// True when the mixer has a control for that role (with a volume or a switch).
bool HasRole(MixerControls& mixer, MixerRole role);

// The value as text, or empty when the control is missing or cannot be read.
std::optional<std::string> GetMixerProperty(MixerControls& mixer, std::string_view property);

// `value` is the first four bytes of the caller's buffer: a float for the scalar volumes, an int32
// for the mutes. False for read-only properties, missing controls, out-of-range or failed writes.
bool SetMixerProperty(MixerControls& mixer, std::string_view property, const char (&value)[4]);

// Level arithmetic, shared with the tests: a fraction 0.0–1.0 onto the raw range (rounded), and back.
long RawFromFraction(VolumeRange range, double fraction);
double FractionFromRaw(VolumeRange range, long raw);

}  // namespace tavlin::audio
