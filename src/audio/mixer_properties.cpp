/*
 * Maps named microphone and monitoring properties onto a mixer's simple controls. A property name
 * gives a role and a quantity. The role's candidate controls are tried in table order, and the
 * first with a switch (for mutes) or a volume (for everything else) serves the property. Reads
 * turn the mixer's values into a fraction, a mute flag, dB or raw text; writes take a four-byte
 * float or int32 and set only scalar levels and mutes.
 */
#include "audio/mixer_properties.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tavlin::audio {

namespace {

// The controls a USB headset names for each role, tried in this order. The monitoring loop-back of
// a USB headset is the playback side of its "Mic" control (the codec mixes the microphone into the
// headphones); some name it "Sidetone".
struct RoleControl {
  MixerRole role;
  MixerControlId control;
};
constexpr std::array kRoleControls = {
    RoleControl{MixerRole::Microphone, {"Mic", MixerSide::Capture}},
    RoleControl{MixerRole::Microphone, {"Headset", MixerSide::Capture}},
    RoleControl{MixerRole::Microphone, {"Capture", MixerSide::Capture}},
    RoleControl{MixerRole::Monitoring, {"Mic", MixerSide::Playback}},
    RoleControl{MixerRole::Monitoring, {"Sidetone", MixerSide::Playback}},
};

enum class Quantity { Scalar, Mute, Volume, Max, Min, Step };

struct MixerProperty {
  std::string_view name;
  MixerRole role;
  Quantity quantity;
};
// Each property names its role and the quantity it reads; names absent here are not mixer
// properties.
constexpr std::array kMixerProperties = {
    MixerProperty{"VolumeScalarControl", MixerRole::Microphone, Quantity::Scalar},
    MixerProperty{"MuteControl", MixerRole::Microphone, Quantity::Mute},
    MixerProperty{"VolumeControl", MixerRole::Microphone, Quantity::Volume},
    MixerProperty{"GetMaxVol", MixerRole::Microphone, Quantity::Max},
    MixerProperty{"GetMinVol", MixerRole::Microphone, Quantity::Min},
    MixerProperty{"GetVolStep", MixerRole::Microphone, Quantity::Step},
    MixerProperty{"AAVolumeScalarControl", MixerRole::Monitoring, Quantity::Scalar},
    MixerProperty{"AAMuteControl", MixerRole::Monitoring, Quantity::Mute},
    MixerProperty{"AAVolumeControl", MixerRole::Monitoring, Quantity::Volume},
    MixerProperty{"GetAAMaxVol", MixerRole::Monitoring, Quantity::Max},
    MixerProperty{"GetAAMinVol", MixerRole::Monitoring, Quantity::Min},
    MixerProperty{"GetAAVolStep", MixerRole::Monitoring, Quantity::Step},
};

const MixerProperty* FindProperty(std::string_view name) {
  for (const MixerProperty& property : kMixerProperties)
    if (property.name == name) return &property;
  return nullptr;
}

// The role's control that has what the quantity needs: a switch for the mute, a volume otherwise.
std::optional<MixerControlId> ControlFor(MixerControls& mixer, MixerRole role, Quantity quantity) {
  for (const RoleControl& candidate : kRoleControls) {
    if (candidate.role != role) continue;
    // The check queries the mixer, so a candidate lacking the needed part is passed over: a Mic
    // control without a capture volume lets the next candidate serve the level.
    const bool fits = quantity == Quantity::Mute ? mixer.Switch(candidate.control).has_value()
                                                 : mixer.VolumeRangeOf(candidate.control).has_value();
    if (fits) return candidate.control;
  }
  return std::nullopt;
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Readers multiply by 100 and truncate: 0.57 would read back as 56. The nearest whole level is
// written a hair above its exact value so that truncation and rounding both give it.
std::string ScalarText(double fraction) {
  // Example: 0.57 rounds to level 57 and is written as 0.570001, which truncates back to 57; a
  // fraction of 1 is capped at 1.000000.
  const double level = std::round(fraction * 100.0);
  return Decimal(std::min(1.0, (level + 0.0001) / 100.0));
}

std::optional<std::string> Limit(MixerControls& mixer, MixerControlId control, Quantity quantity) {
  const auto raw = mixer.VolumeRangeOf(control);
  if (!raw) return std::nullopt;
  const auto db = mixer.DbRangeOf(control);
  // With dB information the limits are given in dB (ALSA's hundredths divided by 100); otherwise
  // they are given in raw units.
  const double low = db ? static_cast<double>(db->min) / 100.0 : static_cast<double>(raw->min);
  const double high = db ? static_cast<double>(db->max) / 100.0 : static_cast<double>(raw->max);
  switch (quantity) {
    case Quantity::Max: return Decimal(high);
    case Quantity::Min: return Decimal(low);
    default: break;
  }
  const long steps = raw->max - raw->min;
  // The step is the span per raw unit: −12.00 to 0.00 dB over raw 0–24 gives 0.500000, and a range
  // with no raw steps gives 0.
  return Decimal(steps > 0 ? (high - low) / static_cast<double>(steps) : 0.0);
}

}  // namespace

long RawFromFraction(VolumeRange range, double fraction) {
  // Rounds to the nearest raw unit: a fraction of 0.5 on range 0–31 is 15.5, which lround turns
  // into 16.
  return range.min + std::lround(fraction * static_cast<double>(range.max - range.min));
}

double FractionFromRaw(VolumeRange range, long raw) {
  // An empty or inverted range yields 0 instead of dividing by zero.
  if (range.max <= range.min) return 0.0;
  return static_cast<double>(raw - range.min) / static_cast<double>(range.max - range.min);
}

bool IsMixerProperty(std::string_view property) { return FindProperty(property) != nullptr; }

bool HasRole(MixerControls& mixer, MixerRole role) {
  // A role counts when any of its candidates has a volume or a switch; the Scalar query stands in
  // for every volume quantity.
  return ControlFor(mixer, role, Quantity::Scalar) || ControlFor(mixer, role, Quantity::Mute);
}

std::optional<std::string> GetMixerProperty(MixerControls& mixer, std::string_view name) {
  const MixerProperty* property = FindProperty(name);
  if (!property) return std::nullopt;
  const auto control = ControlFor(mixer, property->role, property->quantity);
  if (!control) return std::nullopt;
  switch (property->quantity) {
    case Quantity::Scalar: {
      const auto range = mixer.VolumeRangeOf(*control);
      const auto raw = mixer.Volume(*control);
      // A missing range or value, or a range with no span, gives no level.
      if (!range || !raw || range->max <= range->min) return std::nullopt;
      return ScalarText(FractionFromRaw(*range, *raw));
    }
    case Quantity::Mute: {
      const auto on = mixer.Switch(*control);
      if (!on) return std::nullopt;
      // A switch that is on means sound passes, so it reads as "0" (not muted).
      return std::string(*on ? "0" : "1");
    }
    case Quantity::Volume: {
      // dB is preferred; only a control without a dB reading falls back to its raw value.
      if (const auto db = mixer.Db(*control)) return Decimal(static_cast<double>(*db) / 100.0);
      const auto raw = mixer.Volume(*control);
      if (!raw) return std::nullopt;
      return Decimal(static_cast<double>(*raw));
    }
    default: return Limit(mixer, *control, property->quantity);
  }
}

bool SetMixerProperty(MixerControls& mixer, std::string_view name, const char (&value)[4]) {
  const MixerProperty* property = FindProperty(name);
  if (!property) return false;
  const auto control = ControlFor(mixer, property->role, property->quantity);
  if (!control) return false;
  switch (property->quantity) {
    case Quantity::Scalar: {
      float fraction = 0;
      // The four bytes are reinterpreted as a host-order float; memcpy avoids reading the char
      // buffer through a float pointer.
      std::memcpy(&fraction, value, sizeof fraction);
      if (!(fraction >= 0.0f && fraction <= 1.0f)) return false;  // also refuses NaN
      const auto range = mixer.VolumeRangeOf(*control);
      return range && mixer.SetVolume(*control, RawFromFraction(*range, fraction));
    }
    case Quantity::Mute: {
      int32_t muted = 0;
      std::memcpy(&muted, value, sizeof muted);
      // Any nonzero int32 mutes by turning the switch off; zero turns it on.
      return mixer.SetSwitch(*control, muted == 0);
    }
    default: return false;  // volumes in dB and limits are read-only
  }
}

}  // namespace tavlin::audio
