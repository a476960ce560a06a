// The types the top-level members of a device document must have. A member of another type (a number
// where the key list belongs, text where the light record belongs) is damage, not a setting: the file is
// kept as it was before such a member is replaced, so the user's bytes are never lost to a repair.
#pragma once

#include <json/value.h>

#include <vector>

#include "profiles/profile_keys.h"

namespace tavlin::profiles {

struct MemberShape {
  const char* key;
  Json::ValueType type;  // objectValue or arrayValue
};

// One table for every product: a member keeps the same type wherever it appears. A missing or null
// member is not damage (its getter yields the default).
inline constexpr MemberShape kDeviceDocumentShape[] = {
    {keys::kLightInfo, Json::objectValue},
    {keys::kLightList, Json::arrayValue},
    {keys::kKeyList, Json::arrayValue},
    {keys::kAudioLightInfo, Json::objectValue},
    {keys::kSystemStages, Json::objectValue},
    {keys::kCustomLightMode, Json::objectValue},
    {keys::kDpiStages, Json::objectValue},
    {keys::kReportStages, Json::objectValue},
    {keys::kCorrectInfo, Json::arrayValue},
    {keys::kSystemSetStages, Json::objectValue},
    {keys::kEqHzValueInfo, Json::arrayValue},
    {keys::kCustomEqNameInfo, Json::arrayValue},
    {keys::kCustomEqHzValueInfo, Json::arrayValue},
};

// The members of `device` whose type is wrong, in table order.
std::vector<const char*> WrongTypedMembers(const Json::Value& device);

// Each wrong-typed member takes the template's value when the template's is of the right type, and is
// removed otherwise. True when anything was replaced.
bool DefaultWrongTypedMembers(Json::Value& device, const Json::Value& templateDevice);

}  // namespace tavlin::profiles
