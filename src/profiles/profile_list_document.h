// The profile list file of one product folder ("ProfileList.ini", a JSON document despite its
// name) as plain data, with the checks that keep a damaged file from reaching a path.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlin::profiles {

inline constexpr std::string_view kProfileListFileName = "ProfileList.ini";
inline constexpr std::string_view kProfileFileExtension = ".Json";

struct ProfileListEntry {
  std::string name;      // "profilename", UTF-8 as stored
  std::string identity;  // "profileUUID": the profile file is identity + ".Json"
  bool operator==(const ProfileListEntry&) const = default;
};

struct ProfileListDocument {
  std::vector<ProfileListEntry> entries;  // "profilelist", in the order the list shows them
  int selected = 0;                       // "profileselect"
};

// Usable entries of a list document. An element that is not an object with a string name and an
// identity that is a plain file name, or that repeats an earlier identity, is left out; a
// selection that does not name a kept element becomes 0. Empty when nothing usable remains.
std::optional<ProfileListDocument> ParseProfileList(const Json::Value& document);

Json::Value ProfileListToJson(const ProfileListDocument& list);

std::filesystem::path ProfileFilePath(const std::filesystem::path& folder, std::string_view identity);

// Profile files lying in the folder (name + ".Json", an object with a string "profilename"),
// ordered by identity, which is their creation time. Used to rebuild a lost list.
std::vector<ProfileListEntry> FindProfileFiles(const std::filesystem::path& folder);

}  // namespace tavlin::profiles
