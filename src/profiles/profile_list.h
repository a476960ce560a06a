// The profiles of one device: the list file "ProfileList.ini" and the profile files of its
// product folder. A plain model the profile strip binds to: the names in list order, the entry
// the strip shows as selected, and the identity of the profile the device uses.
#pragma once

#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/profile_list_document.h"

namespace tavlin::profiles {

enum class RenameResult : int {
  kNameTaken = 0,  // another profile has this name (letter case ignored)
  kRenamed = 1,    // done, or nothing selected to rename
  kBlankName = 2,  // empty or only white space
};

class ProfileList {
 public:
  static constexpr size_t kMaxCreatedProfiles = 50;  // copy and import may go beyond
  static constexpr int kHeadsetDeviceType = 7;
  // Milliseconds tried after the clock's time before a new identity is given up.
  static constexpr int kIdentityTries = 1000;

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  ProfileList(int deviceType, std::filesystem::path folder, std::filesystem::path templatePath);
  // The product's folder under the data root and its shipped template ("keyboard", "mouse",
  // "MousePad", "HD").
  static ProfileList ForProduct(int deviceType, std::string_view productFolderName);

  // Called after every change of the names or of the shown selection.
  void SetChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }
  // Source of the creation times that become identities (tests fix it).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Reads the list file, repairing or recreating it, and selects the stored profile. False, with
  // nothing listed or selected, when there is no folder or it cannot hold profiles.
  bool Initialise();
  // True when the last Initialise, CreateProfile, CopyProfile or ImportProfile failed because the
  // folder cannot be used: it is no folder, or no free identity could be found in it.
  bool StorageFailed() const { return storageFailed_; }

  const std::vector<std::string>& Names() const { return names_; }
  int SelectedIndex() const { return selected_; }  // -1 before Initialise
  const std::string& CurrentIdentity() const { return currentIdentity_; }
  std::filesystem::path CurrentProfilePath() const;
  const std::filesystem::path& Folder() const { return folder_; }
  const std::filesystem::path& Template() const { return templatePath_; }

  bool SelectProfile(int index);
  // Shows `index` as the profile in use without making it the stored choice: a profile that a program
  // in front brought must not become the one the next start chooses.
  bool ShowProfile(int index);
  // The profile chosen by hand (the stored choice); empty when there is none.
  std::string HandChosenIdentity() const;
  // The position of the profile `identity`; -1 when it is not listed.
  int IndexOf(std::string_view identity) const;
  // New and copied profiles are appended and selected (the caller moves the device to them); an
  // imported one is appended only. False when nothing was made: see AtCreateLimit and StorageFailed.
  bool CreateProfile();
  bool CopyProfile();
  // CreateProfile refuses a profile beyond kMaxCreatedProfiles.
  bool AtCreateLimit() const { return list_.entries.size() >= kMaxCreatedProfiles; }
  // A document qualifies for import when it is an object with string "profilename" and "profileUUID".
  static bool IsImportable(const Json::Value& document);
  bool ImportProfile(const std::filesystem::path& source);
  bool ExportProfile(const std::filesystem::path& target);
  bool DeleteProfile();
  RenameResult RenameProfile(std::string_view name);
  bool ResetProfile();

  // Fresh reads of the list file, for code that edits profiles other than the current one.
  int CountProfiles();
  std::filesystem::path ProfilePathAt(int index);  // empty when index names no profile

 private:
  bool Ready() const { return !folder_.empty() && selected_ >= 0; }
  const ProfileListEntry& Shown() const { return list_.entries[static_cast<size_t>(selected_)]; }
  bool NameTaken(std::string_view name, int ignoredIndex = -1) const;
  std::optional<std::string> NewIdentity() const;
  bool IdentityFree(const std::string& identity) const;
  // An entry with a new identity; none, and StorageFailed set, when no identity is free.
  std::optional<ProfileListEntry> NewEntry(std::string name);
  bool GiveUp();
  void AppendEntry(ProfileListEntry entry, bool select);
  bool WriteList() const;
  Json::Value TemplateDocument() const;
  bool WriteProfile(Json::Value document, const ProfileListEntry& entry) const;
  void WriteProfileName(const ProfileListEntry& entry) const;
  bool BuildList();
  void PreserveBrokenListFile() const;
  void Changed() const;

  int deviceType_;
  std::filesystem::path folder_;
  std::filesystem::path templatePath_;
  ProfileListDocument list_;        // mirrors the list file after every operation
  std::vector<std::string> names_;  // what the strip lists
  int selected_ = -1;               // what the strip shows as selected
  std::string currentIdentity_;     // the profile the device uses
  bool storageFailed_ = false;
  std::function<void()> changed_;
  Clock clock_;
};

}  // namespace tavlin::profiles
