// Reading the profile list defensively: the file is user data that may have been damaged or
// edited by hand, and its identities become file names.
#include "profiles/profile_list_document.h"

#include <algorithm>
#include <set>

#include "files/storage.h"

namespace tavlin::profiles {
namespace {

// The identity later becomes a file name through ProfileFilePath. An identity that IsPlainFileName
// rejects therefore drops the whole element instead of reaching a path. The name is kept as
// stored, even if it is empty.
std::optional<ProfileListEntry> ParseEntry(const Json::Value& element) {
  if (!element.isObject()) return std::nullopt;
  const Json::Value& name = element["profilename"];
  const Json::Value& identity = element["profileUUID"];
  if (!name.isString() || !identity.isString()) return std::nullopt;
  ProfileListEntry entry{name.asString(), identity.asString()};
  if (!IsPlainFileName(entry.identity)) return std::nullopt;
  return entry;
}

// A missing or non-integer "profileselect" counts as the first element.
int StoredSelection(const Json::Value& document) {
  const Json::Value& selected = document["profileselect"];
  return selected.isInt() ? selected.asInt() : 0;
}

}  // namespace

std::optional<ProfileListDocument> ParseProfileList(const Json::Value& document) {
  if (!document.isObject() || !document["profilelist"].isArray()) return std::nullopt;
  const Json::Value& elements = document["profilelist"];
  const int storedSelection = StoredSelection(document);

  ProfileListDocument list;
  std::set<std::string> identities;
  // The stored selection counts raw elements, dropped ones included, and is converted to a
  // position among the kept entries. For example, elements [bad, A, B] with profileselect 2 keep A
  // and B and select 1. If the selected element is dropped, or the value is negative or too large,
  // selected stays 0.
  for (Json::ArrayIndex i = 0; i < elements.size(); ++i) {
    std::optional<ProfileListEntry> entry = ParseEntry(elements[i]);
    // Only the first element with a given identity is kept, because two entries would otherwise
    // share one profile file.
    if (!entry || !identities.insert(entry->identity).second) continue;
    if (static_cast<int>(i) == storedSelection) list.selected = static_cast<int>(list.entries.size());
    list.entries.push_back(std::move(*entry));
  }
  // An empty result returns nothing, so Initialise rebuilds the list from the folder.
  if (list.entries.empty()) return std::nullopt;
  return list;
}

Json::Value ProfileListToJson(const ProfileListDocument& list) {
  Json::Value document(Json::objectValue);
  Json::Value& elements = document["profilelist"] = Json::Value(Json::arrayValue);
  for (const ProfileListEntry& entry : list.entries) {
    Json::Value element(Json::objectValue);
    element["profilename"] = entry.name;
    element["profileUUID"] = entry.identity;
    // Every element is written with these two fixed fields, whatever the file held before.
    element["profileislink"] = 0;
    element["profilelinkmame"] = "";
    elements.append(std::move(element));
  }
  document["profileselect"] = list.selected;
  return document;
}

std::filesystem::path ProfileFilePath(const std::filesystem::path& folder, std::string_view identity) {
  return folder / (std::string(identity) + std::string(kProfileFileExtension));
}

std::vector<ProfileListEntry> FindProfileFiles(const std::filesystem::path& folder) {
  std::vector<ProfileListEntry> found;
  std::error_code error;
  // Iteration stops at the first error without reporting it. An unreadable folder therefore yields
  // the entries found so far, possibly none.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::string identity = path.stem().string();
    // The extension must match ".Json" exactly, letter case included.
    if (path.extension() != kProfileFileExtension || !IsPlainFileName(identity)) continue;
    const Json::Value document = ReadJson(path);
    if (!document.isObject() || !document["profilename"].isString()) continue;
    found.push_back({document["profilename"].asString(), identity});
  }
  // Directory order is unspecified, so sorting makes the rebuilt list's order repeatable.
  std::sort(found.begin(), found.end(),
            [](const ProfileListEntry& a, const ProfileListEntry& b) { return a.identity < b.identity; });
  return found;
}

}  // namespace tavlin::profiles
