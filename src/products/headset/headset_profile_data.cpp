/*
 * Maps the headset's JSON document to typed values and back: the system record under the stages
 * key, the ten-band built-in presets and the user presets with their names. Getters read the
 * document through the json helpers, and setters write into the same document, which the base
 * class holds. Each band read or write also updates bands_, which GetBandValues returns. Each
 * system read or write also updates system_. Reading bands is not side-effect free: a missing or
 * non-numeric band is written back into the document as zero, so a later save keeps the repaired
 * shape.
 */
#include "products/headset/headset_profile_data.h"

#include <algorithm>

#include "files/json_access.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

using json::Member;

// The valid positions are 0..kMaxUserPresets-1, that is 0..19; 20 or -1 fail.
bool ValidUserPreset(int index) { return index >= 0 && index < CVi6533Profiledata::kMaxUserPresets; }

}  // namespace

// The result is used directly as the array index, so element 0 of the built-in array is never
// addressed. For example, type 5 gives 5, type 13 gives none, and 0, 14 or -1 all fall back to 1.
std::optional<int> CVi6533Profiledata::PresetIndexForEqType(int eqType) {
  if (eqType == kUserPresetEqType) return std::nullopt;
  if (eqType >= 1 && eqType <= kBuiltInPresetCount) return eqType;
  return 1;
}

HeadsetSystemRecord CVi6533Profiledata::GetHeadsetSystem() {
  const Json::Value& stages = Member(document(), keys::kSystemSetStages);
  // A missing or non-object stages member resets the cached record to its default as well as
  // returning it.
  if (!stages.isObject()) {
    system_ = HeadsetSystemRecord{};
    return system_;
  }
  system_.magicEnable = json::Int32(Member(stages, keys::kMagicEnable));
  system_.magicType = json::Int32(Member(stages, keys::kMagicType));
  system_.eqType = json::Int32(Member(stages, keys::kEqType));
  system_.customEqSelectIndex = json::Int32(Member(stages, keys::kCustomEqSelectIndex));
  system_.micInSelect = json::Int32(Member(stages, keys::kMicInSelect));
  system_.micInValue = json::Int32(Member(stages, keys::kMicInValue));
  system_.micMonitorSelect = json::Int32(Member(stages, keys::kMicMonitorSelect));
  system_.micMonitorValue = json::Int32(Member(stages, keys::kMicMonitorValue));
  return system_;
}

void CVi6533Profiledata::SetHeadsetSystem(const HeadsetSystemRecord& record) {
  // The cache is updated first, so GetHeadsetSystem's cached copy and the document agree after the
  // write.
  system_ = record;
  Json::Value& stages = json::ObjectMember(document(), keys::kSystemSetStages);
  stages[keys::kMagicEnable] = record.magicEnable;
  stages[keys::kMagicType] = record.magicType;
  stages[keys::kEqType] = record.eqType;
  stages[keys::kCustomEqSelectIndex] = record.customEqSelectIndex;
  stages[keys::kMicInSelect] = record.micInSelect;
  stages[keys::kMicInValue] = record.micInValue;
  stages[keys::kMicMonitorSelect] = record.micMonitorSelect;
  stages[keys::kMicMonitorValue] = record.micMonitorValue;
}

std::vector<int> CVi6533Profiledata::ReadBands(const char* key, int index) {
  // The index is cast to the unsigned ArrayIndex, so callers must pass a non-negative index.
  // PresetIndexForEqType gives at least 1 and ValidUserPreset checks for 0 or more.
  Json::Value& preset =
      json::ArrayElement(json::ArrayMember(document(), key), static_cast<Json::ArrayIndex>(index));
  // Cleared so that bands_ ends up with exactly kBandCount values.
  bands_.clear();
  for (Json::ArrayIndex b = 0; b < kBandCount; ++b) {
    Json::Value& band = json::ElementSlot(preset, b);
    const Json::Value& value = Member(band, keys::kValue);
    // A band whose value is missing or non-numeric (a string, for instance) is replaced by an
    // object holding 0, so a read changes the document.
    if (!value.isNumeric()) {
      band = Json::Value(Json::objectValue);
      band[keys::kValue] = 0;
    }
    bands_.push_back(json::Int32(Member(band, keys::kValue)));
  }
  return bands_;
}

void CVi6533Profiledata::WriteBands(const char* key, int index, const std::vector<int>& bands) {
  Json::Value& preset =
      json::ArrayElement(json::ArrayMember(document(), key), static_cast<Json::ArrayIndex>(index));
  // Only the first ten values are written. For example, 12 values write bands 0..9. With 4 values
  // only bands 0..3 change, the document keeps the rest, and bands_ holds just 4.
  const size_t count = std::min(bands.size(), static_cast<size_t>(kBandCount));
  bands_.assign(bands.begin(), bands.begin() + static_cast<std::ptrdiff_t>(count));
  for (Json::ArrayIndex b = 0; b < count; ++b) json::ObjectElement(preset, b)[keys::kValue] = bands[b];
}

std::vector<int> CVi6533Profiledata::GetPresetBands(int eqType) {
  const std::optional<int> preset = PresetIndexForEqType(eqType);
  // Type 13 returns an empty list and leaves bands_ unchanged.
  if (!preset) return {};
  return ReadBands(keys::kEqHzValueInfo, *preset);
}

void CVi6533Profiledata::SetPresetBands(int eqType, const std::vector<int>& bands) {
  const std::optional<int> preset = PresetIndexForEqType(eqType);
  if (preset) WriteBands(keys::kEqHzValueInfo, *preset, bands);
}

std::vector<int> CVi6533Profiledata::GetUserPresetBands(int index) {
  // An invalid position sets bands_ to ten zeros and leaves the document alone.
  if (!ValidUserPreset(index)) {
    bands_.assign(kBandCount, 0);
    return bands_;
  }
  return ReadBands(keys::kCustomEqHzValueInfo, index);
}

void CVi6533Profiledata::SetUserPresetBands(int index, const std::vector<int>& bands) {
  if (ValidUserPreset(index)) WriteBands(keys::kCustomEqHzValueInfo, index, bands);
}

std::vector<std::string> CVi6533Profiledata::GetUserPresetNames() {
  const Json::Value& list = Member(document(), keys::kCustomEqNameInfo);
  std::vector<std::string> names;
  // Each element's name is read in array order; Length bounds the loop even when the member is
  // absent.
  for (Json::ArrayIndex i = 0; i < json::Length(list); ++i)
    names.push_back(json::Text(Member(list[i], keys::kName)));
  return names;
}

void CVi6533Profiledata::SetUserPresetNames(const std::vector<std::string>& names) {
  // A whole new array replaces the member, so names beyond the given list disappear; the bands
  // array is not touched.
  Json::Value list(Json::arrayValue);
  for (const std::string& name : names) {
    Json::Value element(Json::objectValue);
    element[keys::kName] = name;
    list.append(element);
  }
  json::MemberSlot(document(), keys::kCustomEqNameInfo) = list;
}

void CVi6533Profiledata::RemoveUserPreset(int index) {
  // A negative index does nothing, which keeps the unsigned cast below from wrapping.
  if (index < 0) return;
  for (const char* key : {keys::kCustomEqNameInfo, keys::kCustomEqHzValueInfo}) {
    // Each array is bounded separately: if the names list is shorter than the bands list, only the
    // bands entry is removed. removeIndex shifts later elements down, so preset 5 becomes 4 in
    // both arrays.
    if (static_cast<Json::ArrayIndex>(index) >= json::Length(Member(document(), key))) continue;
    Json::Value removed;
    document()[key].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
  }
}

}  // namespace tavlin::profiles
