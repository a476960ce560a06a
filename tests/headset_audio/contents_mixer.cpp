/*
 * Parses a recorded `amixer contents` dump into a map keyed by simple-control name and side, then
 * answers the MixerControls reads and writes from that map. Load walks the dump line by line: a
 * `numid=…,name='…'` header selects an element, or clears the selection when the name is not a
 * Playback/Capture Volume/Switch, and the indented lines after it fill in the range, the value or
 * the dB data of that element's entry. The Volume and Switch elements of one name and side merge
 * into a single ContentsControl. Writes only change that entry, after the same range and presence
 * checks a card would make.
 */
#include "contents_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tavlin::audio {

namespace {

// One element name split into its simple-control base name, its side, and whether it is the volume
// or the switch half of that control.
struct ElementName {
  std::string control;
  MixerSide side;
  bool isVolume;
};

// "Mic Capture Volume" -> ("Mic", capture, volume); other elements are not simple-control parts.
std::optional<ElementName> SplitElement(std::string_view element) {
  struct Suffix {
    std::string_view text;
    MixerSide side;
    bool isVolume;
  };
  for (const Suffix& suffix : {Suffix{" Playback Volume", MixerSide::Playback, true},
                               Suffix{" Playback Switch", MixerSide::Playback, false},
                               Suffix{" Capture Volume", MixerSide::Capture, true},
                               Suffix{" Capture Switch", MixerSide::Capture, false}}) {
    // The length must be strictly greater, so a name that is only the suffix (an empty base name)
    // is not taken as a control.
    if (element.size() > suffix.text.size() && element.ends_with(suffix.text))
      return ElementName{std::string(element.substr(0, element.size() - suffix.text.size())), suffix.side,
                         suffix.isVolume};
  }
  return std::nullopt;
}

// dB to hundredths of a dB, rounded to nearest: -12.0 gives -1200, a 0.01 step gives 1.
long Hundredths(double db) { return std::lround(db * 100.0); }

// The number after `key` in `line` ("min=-1100" -> -1100).
std::optional<long> NumberAfter(std::string_view line, std::string_view key) {
  const size_t at = line.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  // strtol takes an optional sign and digits and stops at the next comma, so "min=-1100,max=2467"
  // gives -1100; text without digits gives 0.
  return std::strtol(std::string(line.substr(at + key.size())).c_str(), nullptr, 10);
}

}  // namespace

ContentsMixer ContentsMixer::Load(const std::string& name) {
  ContentsMixer mixer;
  std::ifstream file(std::string(TAVLIN_TEST_DATA_DIR) + "/headset_audio/" + name + ".contents");
  // EXPECT rather than ASSERT: a missing table fails the test but still returns an empty mixer, on
  // which every lookup is null.
  EXPECT_TRUE(file.is_open()) << name;
  std::optional<ElementName> element;
  std::string text;
  while (std::getline(file, text)) {
    const std::string_view line(text);
    const size_t nameAt = line.find(",name='");
    if (line.starts_with("numid=") && nameAt != std::string_view::npos) {
      const std::string_view quoted = line.substr(nameAt + 7);
      // Everything after the opening quote up to the last quote is the name, e.g. "Mic Capture
      // Volume" becomes ("Mic", Capture, volume); a name that is not a simple-control part sets
      // element empty, so its lines are skipped below.
      element = SplitElement(quoted.substr(0, quoted.rfind('\'')));
      continue;
    }
    if (!element) continue;
    // operator[] creates the entry at the first line after a header, so the Volume and Switch
    // elements of one name and side fill the same ContentsControl.
    ContentsControl& control = mixer.controls_[{element->control, element->side}];
    // Leading spaces are stripped; on an all-space line find_first_not_of gives npos, which min
    // clamps to an empty body.
    const std::string_view body = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    double low = 0, high = 0;
    if (body.starts_with("; type=INTEGER")) {
      control.range = VolumeRange{NumberAfter(body, "min=").value_or(0), NumberAfter(body, "max=").value_or(0)};
    } else if (body.starts_with(": values=")) {
      // Only the first channel's value counts: ": values=9,9" gives "9"; with no comma, npos - 9
      // takes the rest of the line.
      const std::string_view first = body.substr(9, body.find(',') - 9);
      if (element->isVolume)
        control.volume = std::strtol(std::string(first).c_str(), nullptr, 10);
      else
        control.on = first == "on";
    } else if (std::sscanf(text.c_str(), " | dBminmax-min=%lfdB,max=%lfdB", &low, &high) == 2) {
      control.db = DbRange{Hundredths(low), Hundredths(high)};
    } else if (std::sscanf(text.c_str(), " | dBscale-min=%lfdB,step=%lfdB", &low, &high) == 2 && control.range) {
      // A scale gives min and step, so max = min + step × raw span: -12.00 dB, 0.01 dB over
      // -1100..2467 gives -1200 + 1 × 3567 = 2367, i.e. 23.67 dB; it needs the INTEGER range line
      // to have come first.
      control.db = DbRange{Hundredths(low), Hundredths(low) + Hundredths(high) * (control.range->max - control.range->min)};
    }
  }
  return mixer;
}

ContentsControl* ContentsMixer::Find(MixerControlId control) {
  const auto it = controls_.find({std::string(control.name), control.side});
  return it == controls_.end() ? nullptr : &it->second;
}

const ContentsControl* ContentsMixer::Control(std::string_view name, MixerSide side) const {
  const auto it = controls_.find({std::string(name), side});
  return it == controls_.end() ? nullptr : &it->second;
}

std::optional<VolumeRange> ContentsMixer::VolumeRangeOf(MixerControlId control) {
  const ContentsControl* c = Find(control);
  return c ? c->range : std::nullopt;
}

std::optional<long> ContentsMixer::Volume(MixerControlId control) {
  const ContentsControl* c = Find(control);
  // A control that only has a Switch element has no range, so it reads as having no volume even
  // though volume defaults to 0.
  if (!c || !c->range) return std::nullopt;
  return c->volume;
}

bool ContentsMixer::SetVolume(MixerControlId control, long raw) {
  ContentsControl* c = Find(control);
  // The driver refuses values outside the range, as ALSA does.
  if (!c || !c->range || raw < c->range->min || raw > c->range->max) return false;
  c->volume = raw;
  return true;
}

std::optional<DbRange> ContentsMixer::DbRangeOf(MixerControlId control) {
  const ContentsControl* c = Find(control);
  return c && c->range ? c->db : std::nullopt;
}

std::optional<long> ContentsMixer::Db(MixerControlId control) {
  const ContentsControl* c = Find(control);
  // Needs a range with a positive span, which rules out dividing by zero below.
  if (!c || !c->range || !c->db || c->range->max <= c->range->min) return std::nullopt;
  const double fraction =
      static_cast<double>(c->volume - c->range->min) / static_cast<double>(c->range->max - c->range->min);
  // Linear between the dB ends: raw 23 of 0..31 on -2300..800 gives 23/31 × 3100 = 2300, so -2300
  // + 2300 = 0 dB.
  return c->db->min + std::lround(fraction * static_cast<double>(c->db->max - c->db->min));
}

std::optional<bool> ContentsMixer::Switch(MixerControlId control) {
  const ContentsControl* c = Find(control);
  return c ? c->on : std::nullopt;
}

bool ContentsMixer::SetSwitch(MixerControlId control, bool on) {
  ContentsControl* c = Find(control);
  // The test is for a switch being present, not for its value, so setting an already-off switch
  // off still succeeds.
  if (!c || !c->on) return false;
  c->on = on;
  return true;
}

}  // namespace tavlin::audio
