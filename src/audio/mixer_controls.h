// The few things the headset's audio side needs from a sound card's mixer: simple controls by name
// and side, their raw range and dB range, their value and their switch. The real one is the card's
// ALSA mixer; tests give a table shaped like a real headset's.
#pragma once

#include <optional>
#include <string_view>

namespace tavlin::audio {

enum class MixerSide { Playback, Capture };

struct MixerControlId {
  std::string_view name;
  MixerSide side = MixerSide::Playback;
};

// Raw units, as the driver counts them (min ≤ max; some cards start below zero).
struct VolumeRange {
  long min = 0;
  long max = 0;
};

// Hundredths of a dB, as ALSA gives them.
struct DbRange {
  long min = 0;
  long max = 0;
};

class MixerControls {
 public:
  virtual ~MixerControls() = default;

  // Empty when the control has no volume on that side (or does not exist).
  virtual std::optional<VolumeRange> VolumeRangeOf(MixerControlId control) = 0;
  virtual std::optional<long> Volume(MixerControlId control) = 0;
  // Sets every channel of that side; false when the control or the write fails.
  virtual bool SetVolume(MixerControlId control, long raw) = 0;
  // Empty when the control has no dB information on that side.
  virtual std::optional<DbRange> DbRangeOf(MixerControlId control) = 0;
  virtual std::optional<long> Db(MixerControlId control) = 0;
  // true = on (sound passes), false = muted; empty when the side has no switch.
  virtual std::optional<bool> Switch(MixerControlId control) = 0;
  virtual bool SetSwitch(MixerControlId control, bool on) = 0;
};

}  // namespace tavlin::audio
