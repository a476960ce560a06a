// A product folder with a template, and helpers that read what landed on disk.
#pragma once

#include <gtest/gtest.h>
#include <json/reader.h>

#include <memory>

#include "files/storage.h"
#include "profiles/profile_list.h"
#include "temp_folder.h"

namespace tavlin::profiles::testing {

// A parse failure marks the running test as failed without stopping it, and the returned value is
// then null.
inline Json::Value Parse(std::string_view text) {
  Json::Value value;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(std::string(text), value)) << text;
  return value;
}

// Each test gets its own TempFolder, so files never carry over between tests.
class ProfileFolder : public ::testing::Test {
 protected:
  // Device types handed to ProfileList; the reset test relies on kHeadset keeping its equaliser
  // presets.
  static constexpr int kKeyboard = 1;
  static constexpr int kHeadset = 7;

  void SetUp() override {
    // The template "HD.Json" sits beside the product folder, not inside it, so ProfileFileCount
    // never counts it.
    folder_ = temp_.path() / "HD";
    std::filesystem::create_directory(folder_);
    templatePath_ = temp_.path() / "HD.Json";
    WriteJson(templatePath_, TemplateDocument());
  }

  static Json::Value TemplateDocument() {
    // Holds the three Device fields the reset test compares, with values the tests later change.
    return Parse(R"({"profilename":"template","profileUUID":"template",
      "Device":[{"LightInfo":{"SelectItem":3},
                 "CustomEQNameInfo":[{"Name":"flat"}],
                 "CustomEQHzValueInfo":[[{"value":0},{"value":0}]]}]})");
  }

  // Each call is one second later, so identities differ unless a test fixes the clock.
  std::unique_ptr<ProfileList> Open(int deviceType = kKeyboard) {
    auto list = std::make_unique<ProfileList>(deviceType, folder_, templatePath_);
    // ticks_ belongs to the fixture, so a second Open in one test keeps counting where the first
    // stopped.
    list->SetClock([this] { return start_ + std::chrono::seconds(ticks_++); });
    // The result of Initialise is not checked here; tests assert on what it left behind.
    list->Initialise();
    return list;
  }

  // Writes a list file and one profile file per entry whose device document names the profile.
  void Seed(const std::vector<ProfileListEntry>& entries, int selected = 0) {
    // The list file is written before the profile files; nothing checks that each entry's file
    // exists.
    WriteJson(ListPath(), ProfileListToJson({entries, selected}));
    for (const ProfileListEntry& entry : entries) {
      Json::Value document = Parse(R"({"Device":[{}]})");
      document["profilename"] = entry.name;
      document["profileUUID"] = entry.identity;
      // "owner" records whose settings a file holds, so copies and resets can be told apart later.
      document["Device"][0]["owner"] = entry.identity;
      WriteJson(ProfilePath(entry.identity), document);
    }
  }

  std::filesystem::path ListPath() const { return folder_ / "ProfileList.ini"; }
  std::filesystem::path ProfilePath(std::string_view identity) const {
    return folder_ / (std::string(identity) + ".Json");
  }
  // Reads the file afresh on every call, so results reflect the latest write.
  Json::Value StoredList() const { return ReadJson(ListPath()); }
  int StoredSelection() const { return StoredList()["profileselect"].asInt(); }
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    const Json::Value list = StoredList();
    for (const Json::Value& element : list["profilelist"]) names.push_back(element["profilename"].asString());
    return names;
  }
  std::string StoredIdentity(int index) const {
    return StoredList()["profilelist"][index]["profileUUID"].asString();
  }
  // Resolves the identity through the stored list, so a wrong index reads the wrong file or
  // nothing.
  Json::Value StoredProfile(int index) const { return ReadJson(ProfilePath(StoredIdentity(index))); }
  size_t ProfileFileCount() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      // The comparison is case-sensitive, so only ".Json" profile files count, never the ".ini"
      // list.
      if (entry.path().extension() == ".Json") ++count;
    }
    return count;
  }

  TempFolder temp_;
  std::filesystem::path folder_;
  std::filesystem::path templatePath_;
  // Fixed start for the fixture clock, so identities depend only on ticks_ and the local time
  // zone.
  std::chrono::system_clock::time_point start_ = std::chrono::system_clock::from_time_t(1709647629);
  int ticks_ = 0;
};

}  // namespace tavlin::profiles::testing
