// Lighting members of the device document: "LightInfo", "AudioLightInfo", "LightList" and the
// recorded effect the light configuration names.
#include "files/json_access.h"
#include "files/storage.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

using json::Byte;
using json::Member;

// Maps whatever json::Flag treats as set to 1 and everything else to 0, so a record never holds
// another flag value.
uint8_t FlagByte(const Json::Value& value) { return json::Flag(value) ? 1 : 0; }
int FlagInt(uint8_t flag) { return flag != 0 ? 1 : 0; }

LightModeEntry ReadLightModeEntry(const Json::Value& element) {
  LightModeEntry entry;
  if (!element.isObject()) return entry;  // a null element: all zeros, not present
  entry.mode = Byte(Member(element, keys::kLedMode));
  entry.brightness = Byte(Member(element, keys::kLedBrightness));
  entry.speed = Byte(Member(element, keys::kLedSpeed));
  entry.direction = FlagByte(Member(element, keys::kLedDirection));
  entry.multiColor = FlagByte(Member(element, keys::kLedMultiColor));
  entry.red = Byte(Member(element, keys::kLowerRed));
  entry.green = Byte(Member(element, keys::kLowerGreen));
  entry.blue = Byte(Member(element, keys::kLowerBlue));
  // Set even when every member was missing and read as zero: it records only that the element was
  // an object.
  entry.present = 1;
  return entry;
}

// Unlike ReadLightModeEntry, this does not check that the element is an object, and it keeps
// direction and multicolour as whole bytes instead of 0 or 1.
EffectStep ReadEffectStep(const Json::Value& element) {
  EffectStep step;
  step.mode = Byte(Member(element, keys::kLedMode));
  step.brightness = Byte(Member(element, keys::kLedBrightness));
  step.speed = Byte(Member(element, keys::kLedSpeed));
  step.direction = Byte(Member(element, keys::kLedDirection));
  step.multiColor = Byte(Member(element, keys::kLedMultiColor));
  step.red = Byte(Member(element, keys::kLowerRed));
  step.green = Byte(Member(element, keys::kLowerGreen));
  step.blue = Byte(Member(element, keys::kLowerBlue));
  step.time = json::Int32(Member(element, keys::kTime));
  step.cycle = json::Int32(Member(element, keys::kCycle));
  return step;
}

}  // namespace

// Refreshes the cached lightInfo_ from the document on each call. GetCustomEffect() without an
// argument uses that cache, so it sees the mode from the last GetLightInfo or SetLightInfo.
LightInfoRecord CBasicProfiledata::GetLightInfo() {
  const Json::Value& info = Member(document_, keys::kLightInfo);
  if (!info.isObject()) {
    // Replaces the whole cache, so no value read from an earlier document remains.
    lightInfo_ = fallbackLightInfo_;
    return lightInfo_;
  }
  lightInfo_.mode = Byte(Member(info, keys::kSelectItem));
  lightInfo_.brightness = Byte(Member(info, keys::kLight));
  lightInfo_.speed = Byte(Member(info, keys::kSpeed));
  lightInfo_.direction = Byte(Member(info, keys::kFx));
  lightInfo_.multiColor = FlagByte(Member(info, keys::kMultiColor));
  lightInfo_.red = Byte(Member(info, keys::kRed));
  lightInfo_.green = Byte(Member(info, keys::kGreen));
  lightInfo_.blue = Byte(Member(info, keys::kBlue));
  lightInfo_.zzccLedMode = Byte(Member(info, keys::kZzccLedMode));
  lightInfo_.customGroup = Byte(Member(info, keys::kCustomGroup));
  lightInfo_.oldLedMode = Byte(Member(info, keys::kOldLedMode));
  return lightInfo_;
}

void CBasicProfiledata::SetLightInfo(const LightInfoRecord& record) {
  lightInfo_ = record;
  // Every member of the record is written, so members missing from the file's LightInfo are added
  // with the record's values.
  Json::Value& info = json::ObjectMember(document_, keys::kLightInfo);
  info[keys::kSelectItem] = record.mode;
  info[keys::kLight] = record.brightness;
  info[keys::kSpeed] = record.speed;
  info[keys::kFx] = record.direction;
  info[keys::kMultiColor] = FlagInt(record.multiColor);
  info[keys::kRed] = record.red;
  info[keys::kGreen] = record.green;
  info[keys::kBlue] = record.blue;
  info[keys::kZzccLedMode] = record.zzccLedMode;
  info[keys::kCustomGroup] = record.customGroup;
  info[keys::kOldLedMode] = record.oldLedMode;
}

AudioLightRecord CBasicProfiledata::GetAudioLightInfo() {
  const Json::Value& info = Member(document_, keys::kAudioLightInfo);
  if (!info.isObject()) {
    // Resets the cache to a value-initialized record instead of keeping values from the last
    // device read.
    audioLightInfo_ = AudioLightRecord{};
    return audioLightInfo_;
  }
  audioLightInfo_.audioMode = Byte(Member(info, keys::kAudioMode));
  audioLightInfo_.bkRed = Byte(Member(info, keys::kBkColorR));
  audioLightInfo_.bkGreen = Byte(Member(info, keys::kBkColorG));
  audioLightInfo_.bkBlue = Byte(Member(info, keys::kBkColorB));
  audioLightInfo_.fgRed = Byte(Member(info, keys::kFgColorR));
  audioLightInfo_.fgGreen = Byte(Member(info, keys::kFgColorG));
  audioLightInfo_.fgBlue = Byte(Member(info, keys::kFgColorB));
  audioLightInfo_.multiColor = FlagByte(Member(info, keys::kSevenColorFlags));
  audioLightInfo_.colorType = FlagByte(Member(info, keys::kColorTypeFlags));
  return audioLightInfo_;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightRecord& record) {
  audioLightInfo_ = record;
  Json::Value& info = json::ObjectMember(document_, keys::kAudioLightInfo);
  info[keys::kAudioMode] = record.audioMode;
  info[keys::kBkColorR] = record.bkRed;
  info[keys::kBkColorG] = record.bkGreen;
  info[keys::kBkColorB] = record.bkBlue;
  info[keys::kFgColorR] = record.fgRed;
  info[keys::kFgColorG] = record.fgGreen;
  info[keys::kFgColorB] = record.fgBlue;
  info[keys::kSevenColorFlags] = FlagInt(record.multiColor);
  info[keys::kColorTypeFlags] = FlagInt(record.colorType);
}

std::vector<LightModeEntry> CBasicProfiledata::GetLightList() {
  const Json::Value& list = Member(document_, keys::kLightList);
  std::vector<LightModeEntry> entries;
  entries.reserve(json::Length(list));
  for (Json::ArrayIndex i = 0; i < json::Length(list); ++i) entries.push_back(ReadLightModeEntry(list[i]));
  // lightList_ keeps a copy of what is returned; the document stays the source and is read afresh
  // on each call.
  lightList_ = entries;
  return entries;
}

const Json::Value& CBasicProfiledata::RecordedEffects() const {
  // A negative recordedEffectList_ (its initial -1) means it was not set. For example, with -1 and
  // deviceIndex_ 2, element 2 of the configuration's LightInfo array is used.
  const int list = recordedEffectList_ >= 0 ? recordedEffectList_ : deviceIndex_;
  return json::Element(Member(lightConfig_, keys::kLightInfo), static_cast<Json::ArrayIndex>(list));
}

std::vector<std::string> CBasicProfiledata::GetRecordedEffectNames() const {
  const Json::Value& effects = RecordedEffects();
  std::vector<std::string> names;
  for (Json::ArrayIndex i = 0; i < json::Length(effects); ++i)
    names.push_back(json::Text(Member(effects[i], keys::kLightName)));
  return names;
}

std::vector<EffectStep> CBasicProfiledata::GetCustomEffect() { return GetCustomEffect(lightInfo_.mode); }

std::vector<EffectStep> CBasicProfiledata::GetCustomEffect(int mode) {
  // Cleared first so every early return yields an empty list, never the steps of an earlier call.
  effectSteps_.clear();
  // Example: with 10 built-in modes, mode 12 gives recorded effect 2 of the selected list; mode 7
  // gives -2 and returns empty.
  const int recorded = mode - builtInLightModeCount_;
  // lightConfig_ starts null, and LoadLightConfig sets it together with effectFolder_, so a loaded
  // configuration also gives the folder to look in.
  if (lightConfig_.isNull() || recorded < 0) return effectSteps_;

  // The Guid names the effect file, so the steps come from a second file and not from the
  // configuration itself.
  const std::string guid =
      json::Text(Member(json::Element(RecordedEffects(), static_cast<Json::ArrayIndex>(recorded)), keys::kGuid));
  // The name comes from a file another program writes: it must not lead out of the folder.
  if (!IsPlainFileName(guid)) return effectSteps_;

  // The effect file is read again on each call; nothing from it is kept except the steps returned.
  const Json::Value effect = ReadJson(effectFolder_ / (guid + keys::kEffectFileExtension));
  const Json::Value& steps = Member(effect, keys::kLedEffectList);
  for (Json::ArrayIndex i = 0; i < json::Length(steps); ++i) effectSteps_.push_back(ReadEffectStep(steps[i]));
  return effectSteps_;
}

}  // namespace tavlin::profiles
