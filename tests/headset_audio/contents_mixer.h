// A sound card's mixer as `amixer -c N contents` prints it, recorded from real USB headsets: the
// controls' names, ranges, dB information, values and switches. Writes change the table, which is
// what the card would then hold.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "audio/mixer_controls.h"

namespace tavlin::audio {

struct ContentsControl {
  std::optional<VolumeRange> range;
  std::optional<DbRange> db;
  long volume = 0;
  std::optional<bool> on;
};

class ContentsMixer final : public MixerControls {
 public:
  // Reads tests/data/headset_audio/<name>.contents; fails the test when it cannot.
  static ContentsMixer Load(const std::string& name);

  std::optional<VolumeRange> VolumeRangeOf(MixerControlId control) override;
  std::optional<long> Volume(MixerControlId control) override;
  bool SetVolume(MixerControlId control, long raw) override;
  std::optional<DbRange> DbRangeOf(MixerControlId control) override;
  std::optional<long> Db(MixerControlId control) override;
  std::optional<bool> Switch(MixerControlId control) override;
  bool SetSwitch(MixerControlId control, bool on) override;

  // The control as the card now holds it; null when the card has no such control.
  const ContentsControl* Control(std::string_view name, MixerSide side) const;

 private:
  using Key = std::pair<std::string, MixerSide>;
  ContentsControl* Find(MixerControlId control);
  std::map<Key, ContentsControl> controls_;
};

}  // namespace tavlin::audio
