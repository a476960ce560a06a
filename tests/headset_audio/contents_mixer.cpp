#include "contents_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

namespace tavlin::audio {

namespace {

struct ElementName {
  std::string control;
  MixerSide side;
  bool isVolume;
};

// "Mic Capture Volume" -> ("Mic", capture, volume); other elements are not simple-control parts.
std::optional<ElementName> SplitElement(const std::string& element) {
  static const std::regex pattern("^(.*) (Playback|Capture) (Volume|Switch)$");
  std::smatch match;
  if (!std::regex_match(element, match, pattern)) return std::nullopt;
  return ElementName{match[1], match[2] == "Capture" ? MixerSide::Capture : MixerSide::Playback,
                     match[3] == "Volume"};
}

long Hundredths(const std::string& db) { return std::lround(std::stod(db) * 100.0); }

}  // namespace

ContentsMixer ContentsMixer::Load(const std::string& name) {
  ContentsMixer mixer;
  std::ifstream file(std::string(TAVLIN_TEST_DATA_DIR) + "/headset_audio/" + name + ".contents");
  EXPECT_TRUE(file.is_open()) << name;
  static const std::regex header("^numid=\\d+,iface=\\w+,name='(.*)'$");
  static const std::regex limits("^\\s*; type=INTEGER,.*min=(-?\\d+),max=(-?\\d+),.*$");
  static const std::regex values("^\\s*: values=([^,]+).*$");
  static const std::regex minmax("^\\s*\\| dBminmax-min=(-?[\\d.]+)dB,max=(-?[\\d.]+)dB.*$");
  static const std::regex scale("^\\s*\\| dBscale-min=(-?[\\d.]+)dB,step=([\\d.]+)dB.*$");
  std::optional<ElementName> element;
  std::string line;
  std::smatch m;
  while (std::getline(file, line)) {
    if (std::regex_match(line, m, header)) {
      element = SplitElement(m[1]);
      continue;
    }
    if (!element) continue;
    ContentsControl& control = mixer.controls_[{element->control, element->side}];
    if (std::regex_match(line, m, limits)) {
      control.range = VolumeRange{std::stol(m[1]), std::stol(m[2])};
    } else if (std::regex_match(line, m, values)) {
      if (element->isVolume)
        control.volume = std::stol(m[1]);
      else
        control.on = m[1] == "on";
    } else if (std::regex_match(line, m, minmax)) {
      control.db = DbRange{Hundredths(m[1]), Hundredths(m[2])};
    } else if (std::regex_match(line, m, scale) && control.range) {
      const long low = Hundredths(m[1]);
      control.db = DbRange{low, low + Hundredths(m[2]) * (control.range->max - control.range->min)};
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
  if (!c || !c->range || !c->db || c->range->max <= c->range->min) return std::nullopt;
  const double fraction =
      static_cast<double>(c->volume - c->range->min) / static_cast<double>(c->range->max - c->range->min);
  return c->db->min + std::lround(fraction * static_cast<double>(c->db->max - c->db->min));
}

std::optional<bool> ContentsMixer::Switch(MixerControlId control) {
  const ContentsControl* c = Find(control);
  return c ? c->on : std::nullopt;
}

bool ContentsMixer::SetSwitch(MixerControlId control, bool on) {
  ContentsControl* c = Find(control);
  if (!c || !c->on) return false;
  c->on = on;
  return true;
}

}  // namespace tavlin::audio
