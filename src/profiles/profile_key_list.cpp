// "KeyList" of the current and of the other device document: each element holds the key's
// assignment and its default as one integer, type << 16 | code << 8 | parameter.
#include "files/json_access.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

struct Triple {
  uint8_t type, code, param;
};

Triple ReadTriple(const Json::Value& value) {
  const auto packed = static_cast<uint32_t>(json::Int(value));
  return {static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
          static_cast<uint8_t>(packed)};
}

std::vector<KeyListEntry> ReadKeyList(const Json::Value& device) {
  const Json::Value& list = json::Member(device, keys::kKeyList);
  std::vector<KeyListEntry> entries;
  entries.reserve(json::Length(list));
  for (Json::ArrayIndex i = 0; i < json::Length(list); ++i) {
    const Triple current = ReadTriple(json::Member(list[i], keys::kAssignment));
    const Triple fallback = ReadTriple(json::Member(list[i], keys::kDefaultAssignment));
    const auto index = static_cast<uint16_t>(i);
    entries.push_back({index, current.type, current.code, current.param, index, fallback.type, fallback.code,
                       fallback.param});
  }
  return entries;
}

void WriteAssignments(Json::Value& device, const std::vector<KeyListEntry>& entries) {
  Json::Value& list = json::ArrayMember(device, keys::kKeyList);
  for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
    const KeyListEntry& entry = entries[i];
    // Written as a signed integer, as the parser reads it back (24 bits always fit).
    json::ObjectElement(list, i)[keys::kAssignment] =
        static_cast<Json::Int>(PackAssignment(entry.type, entry.code, entry.param));
  }
}

}  // namespace

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
  keyList_ = ReadKeyList(document_);
  return keyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& list) {
  keyList_ = list;
  WriteAssignments(document_, list);
}

std::vector<KeyListEntry> CBasicProfiledata::GetOtherKeyList() {
  otherKeyList_ = ReadKeyList(otherDocument_);
  return otherKeyList_;
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyListEntry>& list) {
  otherKeyList_ = list;
  WriteAssignments(otherDocument_, list);
}

}  // namespace tavlin::profiles
