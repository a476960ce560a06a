// Profile list operations. The list in memory is the authority: it is written to the list file
// after every change, so a list file that became unreadable meanwhile never empties the list.
#include "profiles/profile_list.h"

#include <algorithm>

#include "files/storage.h"

namespace tavlin::profiles {
namespace {

constexpr std::string_view kFirstProfileName = "profile1";
constexpr std::string_view kBrokenListSuffix = ".broken";

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// The headset's user equaliser presets live in its device document and survive a reset.
void KeepUserEqualiserPresets(const Json::Value& old, Json::Value& fresh) {
  if (!old.isObject() || !old["Device"].isArray() || !old["Device"][0].isObject()) return;
  const Json::Value& oldDevice = old["Device"][0];
  if (!fresh["Device"].isArray()) fresh["Device"] = Json::Value(Json::arrayValue);
  Json::Value& device = fresh["Device"][0];
  if (!device.isObject() && !device.isNull()) return;
  for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
    if (oldDevice.isMember(key)) device[key] = oldDevice[key];
  }
}

// A missing folder is made again; anything else in its place (a file, a link that leads nowhere
// or to itself, a path the system refuses) cannot hold profiles.
bool UsableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

}  // namespace

ProfileList::ProfileList(int deviceType, std::filesystem::path folder, std::filesystem::path templatePath)
    : deviceType_(deviceType),
      folder_(std::move(folder)),
      templatePath_(std::move(templatePath)),
      clock_([] { return std::chrono::system_clock::now(); }) {}

ProfileList ProfileList::ForProduct(int deviceType, std::string_view productFolderName) {
  return ProfileList(deviceType, ProductFolder(productFolderName), TemplatePath(productFolderName));
}

bool ProfileList::Initialise() {
  storageFailed_ = false;
  if (folder_.empty()) return false;
  if (!UsableFolder(folder_)) return GiveUp();
  const std::filesystem::path listPath = folder_ / kProfileListFileName;
  if (std::optional<ProfileListDocument> stored = ParseProfileList(ReadJson(listPath))) {
    list_ = std::move(*stored);
  } else {
    PreserveBrokenListFile();
    if (!BuildList()) return GiveUp();
  }
  names_.clear();
  for (const ProfileListEntry& entry : list_.entries) names_.push_back(entry.name);
  selected_ = 0;
  SelectProfile(list_.selected);
  return true;
}

// Nothing is listed or selected, so every operation leaves the folder alone.
bool ProfileList::GiveUp() {
  list_ = ProfileListDocument{};
  names_.clear();
  selected_ = -1;
  currentIdentity_.clear();
  storageFailed_ = true;
  Changed();
  return false;
}

// A list that cannot be used is rebuilt from the profile files still in the folder, so that a
// damaged list file hides nobody's profiles; an empty folder starts with "profile1".
bool ProfileList::BuildList() {
  list_ = ProfileListDocument{FindProfileFiles(folder_), 0};
  if (!list_.entries.empty()) {
    WriteList();
    return true;
  }
  const std::optional<ProfileListEntry> first = NewEntry(std::string(kFirstProfileName));
  if (!first) return false;
  list_.entries.push_back(*first);
  WriteList();
  WriteProfile(TemplateDocument(), *first);
  return true;
}

void ProfileList::PreserveBrokenListFile() const {
  // Every damaged list the user had stays: a later one is kept beside an earlier one, never over it.
  KeepUnreadableFile(folder_ / kProfileListFileName, kBrokenListSuffix);
}

std::filesystem::path ProfileList::CurrentProfilePath() const {
  if (currentIdentity_.empty()) return {};
  return ProfileFilePath(folder_, currentIdentity_);
}

bool ProfileList::SelectProfile(int index) {
  if (!Ready() || index < 0 || static_cast<size_t>(index) >= list_.entries.size()) return false;
  selected_ = index;
  list_.selected = index;
  currentIdentity_ = list_.entries[static_cast<size_t>(index)].identity;
  WriteList();
  Changed();
  return true;
}

bool ProfileList::ShowProfile(int index) {
  if (!Ready() || index < 0 || static_cast<size_t>(index) >= list_.entries.size()) return false;
  selected_ = index;
  currentIdentity_ = list_.entries[static_cast<size_t>(index)].identity;
  Changed();
  return true;
}

std::string ProfileList::HandChosenIdentity() const {
  if (!Ready() || list_.selected < 0 || static_cast<size_t>(list_.selected) >= list_.entries.size()) return {};
  return list_.entries[static_cast<size_t>(list_.selected)].identity;
}

int ProfileList::IndexOf(std::string_view identity) const {
  for (size_t i = 0; i < list_.entries.size(); ++i)
    if (list_.entries[i].identity == identity) return static_cast<int>(i);
  return -1;
}

bool ProfileList::CreateProfile() {
  storageFailed_ = false;
  if (!Ready() || list_.entries.size() >= kMaxCreatedProfiles) return false;
  int number = 1;
  while (NameTaken("profile" + std::to_string(number))) ++number;
  const std::optional<ProfileListEntry> entry = NewEntry("profile" + std::to_string(number));
  if (!entry) return false;
  WriteProfile(TemplateDocument(), *entry);
  AppendEntry(*entry, true);
  return true;
}

bool ProfileList::CopyProfile() {
  storageFailed_ = false;
  if (!Ready()) return false;
  std::string name = Shown().name;
  do {
    name += " copy";
  } while (NameTaken(name));
  const std::optional<ProfileListEntry> entry = NewEntry(std::move(name));
  if (!entry) return false;
  WriteProfile(ReadJson(CurrentProfilePath()), *entry);
  AppendEntry(*entry, true);
  return true;
}

bool ProfileList::IsImportable(const Json::Value& document) {
  return document.isObject() && document["profilename"].isString() && document["profileUUID"].isString();
}

bool ProfileList::ImportProfile(const std::filesystem::path& source) {
  storageFailed_ = false;
  if (!Ready()) return false;
  const Json::Value document = ReadJson(source);
  if (!IsImportable(document)) return false;
  std::string name = BaseName(source);
  for (int counter = 1; NameTaken(name); ++counter) name += "(" + std::to_string(counter) + ")";
  const std::optional<ProfileListEntry> entry = NewEntry(std::move(name));
  if (!entry) return false;
  AppendEntry(*entry, false);
  WriteProfile(document, *entry);
  return true;
}

bool ProfileList::ExportProfile(const std::filesystem::path& target) {
  if (!Ready() || target.empty()) return false;
  const Json::Value document = ReadJson(CurrentProfilePath());
  if (document.isNull()) return false;  // nothing to export; never write an empty file
  return WriteJson(target, document);
}

bool ProfileList::DeleteProfile() {
  if (!Ready() || list_.entries.size() < 2) return false;
  const std::string identity = Shown().identity;
  list_.entries.erase(list_.entries.begin() + selected_);
  names_.erase(names_.begin() + selected_);
  const int next = selected_ == 0 ? 0 : selected_ - 1;
  std::error_code ignored;
  std::filesystem::remove(ProfileFilePath(folder_, identity), ignored);
  // The strip and the device move to the neighbouring profile: a device left on the deleted
  // one would write its file back the next time it saves.
  SelectProfile(next);
  return true;
}

RenameResult ProfileList::RenameProfile(std::string_view name) {
  if (IsBlank(name)) return RenameResult::kBlankName;
  if (!Ready()) return RenameResult::kRenamed;
  if (NameTaken(name, selected_)) return RenameResult::kNameTaken;
  ProfileListEntry& entry = list_.entries[static_cast<size_t>(selected_)];
  entry.name = name;
  names_[static_cast<size_t>(selected_)] = entry.name;
  WriteList();
  WriteProfileName(entry);
  Changed();
  return RenameResult::kRenamed;
}

// A profile file that does not read as a profile keeps its bytes beside it before it is replaced.
void ProfileList::WriteProfileName(const ProfileListEntry& entry) const {
  const std::filesystem::path path = ProfileFilePath(folder_, entry.identity);
  Json::Value document = ReadJson(path);
  if (!document.isObject() && !KeepUnreadableFile(path)) return;
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  document["profilename"] = entry.name;
  WriteJson(path, document);
}

bool ProfileList::ResetProfile() {
  if (!Ready()) return false;
  Json::Value document = TemplateDocument();
  if (deviceType_ == kHeadsetDeviceType) KeepUserEqualiserPresets(ReadJson(CurrentProfilePath()), document);
  return WriteProfile(document, Shown());
}

int ProfileList::CountProfiles() {
  const auto fresh = ParseProfileList(ReadJson(folder_ / kProfileListFileName));
  return fresh ? static_cast<int>(fresh->entries.size()) : 0;
}

std::filesystem::path ProfileList::ProfilePathAt(int index) {
  const auto fresh = ParseProfileList(ReadJson(folder_ / kProfileListFileName));
  if (!fresh || index < 0 || static_cast<size_t>(index) >= fresh->entries.size()) return {};
  return ProfileFilePath(folder_, fresh->entries[static_cast<size_t>(index)].identity);
}

bool ProfileList::NameTaken(std::string_view name, int ignoredIndex) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (static_cast<int>(i) != ignoredIndex && EqualIgnoringCase(names_[i], name)) return true;
  }
  return false;
}

std::optional<ProfileListEntry> ProfileList::NewEntry(std::string name) {
  std::optional<std::string> identity;
  if (UsableFolder(folder_)) identity = NewIdentity();
  if (!identity) {
    storageFailed_ = true;
    return std::nullopt;
  }
  return ProfileListEntry{std::move(name), std::move(*identity)};
}

// Identities are creation times to the millisecond. Two profiles made within one millisecond
// would share a file, so a taken time moves on by a millisecond until it is free. A folder the
// system cannot search makes every time look taken: the search is bounded.
std::optional<std::string> ProfileList::NewIdentity() const {
  auto when = clock_();
  for (int tried = 0; tried < kIdentityTries; ++tried, when += std::chrono::milliseconds(1)) {
    std::string identity = MakeIdentity(when);
    if (IdentityFree(identity)) return identity;
  }
  return std::nullopt;
}

// Neither listed nor lying in the folder; a folder that cannot tell counts as taken.
bool ProfileList::IdentityFree(const std::string& identity) const {
  const bool listed = std::any_of(list_.entries.begin(), list_.entries.end(),
                                  [&](const ProfileListEntry& e) { return e.identity == identity; });
  std::error_code error;
  return !listed && !std::filesystem::exists(ProfileFilePath(folder_, identity), error) && !error;
}

// A profile made by the user (new, copy) becomes the selected one, here and in the file alike; the
// caller moves the device to it. An imported one waits until it is chosen.
void ProfileList::AppendEntry(ProfileListEntry entry, bool select) {
  names_.push_back(entry.name);
  if (select) currentIdentity_ = entry.identity;
  list_.entries.push_back(std::move(entry));
  if (select) selected_ = list_.selected = static_cast<int>(list_.entries.size()) - 1;
  WriteList();
  Changed();
}

bool ProfileList::WriteList() const {
  return WriteJson(folder_ / kProfileListFileName, ProfileListToJson(list_));
}

Json::Value ProfileList::TemplateDocument() const {
  Json::Value document = ReadJson(templatePath_);
  return document.isObject() ? document : Json::Value(Json::objectValue);
}

bool ProfileList::WriteProfile(Json::Value document, const ProfileListEntry& entry) const {
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  document["profilename"] = entry.name;
  document["profileUUID"] = entry.identity;
  return WriteJson(ProfileFilePath(folder_, entry.identity), document);
}

void ProfileList::Changed() const {
  if (changed_) changed_();
}

}  // namespace tavlin::profiles
