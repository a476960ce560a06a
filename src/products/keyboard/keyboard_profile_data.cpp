/*
 * Reads and writes the keyboard's parts of the profile JSON document: an object of repeat, polling
 * and flag words, and a custom-lighting object holding per-key colour groups and the chosen group
 * index. Each getter refreshes a cached member (system_, groupColours_ or customGroupIndex_) and
 * returns it. Each setter updates the cache and the document together. A key's colour is stored as
 * one JSON object of red, green, blue and alpha bytes.
 */
#include "products/keyboard/keyboard_profile_data.h"

#include "files/json_access.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

using json::Member;

// Groups 0 to 255 are accepted; negative or larger groups are rejected by every caller here.
bool ValidGroup(int group) { return group >= 0 && group <= CKeyboardProfiledata::kMaxCustomGroup; }

KeyColour ReadKeyColour(const Json::Value& element) {
  return {json::Byte(Member(element, keys::kRed)), json::Byte(Member(element, keys::kGreen)),
          json::Byte(Member(element, keys::kBlue)), json::Byte(Member(element, keys::kAlpha))};
}

void WriteKeyColour(Json::Value& element, const KeyColour& colour) {
  element[keys::kRed] = colour.red;
  element[keys::kGreen] = colour.green;
  element[keys::kBlue] = colour.blue;
  element[keys::kAlpha] = colour.alpha;
}

}  // namespace

KeyboardSystemRecord CKeyboardProfiledata::GetKeyboardSystem() {
  const Json::Value& stages = Member(document(), keys::kSystemStages);
  // A missing or non-object member resets the cache to a default record rather than keeping older
  // values.
  if (!stages.isObject()) {
    system_ = KeyboardSystemRecord{};
    return system_;
  }
  system_.repeat = json::Word16(Member(stages, keys::kRepeat));
  system_.repeatDelay = json::Word16(Member(stages, keys::kRepeatDelay));
  system_.key6Flag = json::Word16(Member(stages, keys::kKey6Flag));
  system_.pollingRate = json::Word16(Member(stages, keys::kPollingRate));
  system_.wFlag = json::Word16(Member(stages, keys::kWFlag));
  system_.winFlag = json::Word16(Member(stages, keys::kWinFlag));
  return system_;
}

void CKeyboardProfiledata::SetKeyboardSystem(const KeyboardSystemRecord& record) {
  system_ = record;
  Json::Value& stages = json::ObjectMember(document(), keys::kSystemStages);
  stages[keys::kRepeat] = record.repeat;
  stages[keys::kRepeatDelay] = record.repeatDelay;
  stages[keys::kKey6Flag] = record.key6Flag;
  stages[keys::kPollingRate] = record.pollingRate;
  stages[keys::kWFlag] = record.wFlag;
  stages[keys::kWinFlag] = record.winFlag;
}

void CKeyboardProfiledata::SetKeyboardSystem(uint32_t w0, uint32_t w1, uint32_t w2) {
  // Unpacks the three words into a record and stores it through the record overload.
  SetKeyboardSystem(KeyboardSystemRecord::FromWords(w0, w1, w2));
}

std::vector<KeyColour> CKeyboardProfiledata::GetKeyColours(int group, int keyCount) {
  groupColours_.clear();
  // The cache is cleared first, so a rejected request also leaves it empty. For example, a
  // keyCount of 0 or 513 returns an empty list.
  if (!ValidGroup(group) || keyCount <= 0 || keyCount > kMaxKeyColours) return groupColours_;

  Json::Value& groups =
      json::ArrayMember(json::ObjectMember(document(), keys::kCustomLightMode), keys::kLightColorInfo);
  Json::Value& colours = json::ArrayElement(groups, static_cast<Json::ArrayIndex>(group));
  for (Json::ArrayIndex i = 0; i < static_cast<Json::ArrayIndex>(keyCount); ++i) {
    Json::Value& element = json::ElementSlot(colours, i);
    // A slot that is not an object is overwritten in the document with an all-zero colour before
    // it is read, so reading can change the document.
    if (!element.isObject()) {
      element = Json::Value(Json::objectValue);
      WriteKeyColour(element, KeyColour{});
    }
    groupColours_.push_back(ReadKeyColour(element));
  }
  return groupColours_;
}

void CKeyboardProfiledata::SetKeyColours(int group, const std::vector<KeyColour>& colours) {
  // An oversized list is dropped whole. Stored keys past colours.size() are left as they were, not
  // removed.
  if (!ValidGroup(group) || colours.size() > static_cast<size_t>(kMaxKeyColours)) return;
  groupColours_ = colours;
  Json::Value& groups =
      json::ArrayMember(json::ObjectMember(document(), keys::kCustomLightMode), keys::kLightColorInfo);
  Json::Value& stored = json::ArrayElement(groups, static_cast<Json::ArrayIndex>(group));
  for (Json::ArrayIndex i = 0; i < colours.size(); ++i)
    WriteKeyColour(json::ObjectElement(stored, i), colours[i]);
}

int CKeyboardProfiledata::GetCustomGroupIndex() {
  customGroupIndex_ =
      json::Int32(Member(Member(document(), keys::kCustomLightMode), keys::kCustomLightModeGroupIndex));
  return customGroupIndex_;
}

void CKeyboardProfiledata::SetCustomGroupIndex(int index) {
  customGroupIndex_ = index;
  json::ObjectMember(document(), keys::kCustomLightMode)[keys::kCustomLightModeGroupIndex] = index;
}

}  // namespace tavlin::profiles
