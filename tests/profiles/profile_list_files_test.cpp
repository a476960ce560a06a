// Damaged list, template and profile files: nothing crashes and nobody's profile disappears.
#include <set>

#include "profile_list_fixture.h"

namespace tavlin::profiles {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;
using Names = std::vector<std::string>;

// BrokenFiles seeds two intact profile files and deletes the list, so each case can write its own
// list bytes. It keeps the profile bytes to prove that no repair rewrites them.
class BrokenFiles : public testing::ProfileFolder {
 protected:
  // Two profiles whose files are intact whatever happens to the list.
  void SeedProfileFiles() {
    Seed({{"one", "a"}, {"two", "b"}});
    std::filesystem::remove(ListPath());
    profileBytes_ = {ReadBytes(ProfilePath("a")), ReadBytes(ProfilePath("b"))};
  }
  void ExpectProfileFilesUntouched(const std::string& label) {
    EXPECT_EQ(ReadBytes(ProfilePath("a")), profileBytes_[0]) << label;
    EXPECT_EQ(ReadBytes(ProfilePath("b")), profileBytes_[1]) << label;
  }
  std::vector<std::string> profileBytes_;
};

// names and selected are what both the opened list and the stored list must show after any repair.
struct ListCase {
  const char* label;
  std::optional<std::string> listBytes;  // nullopt: no list file
  Names names;
  int selected;
  bool keptAsBroken;  // the unusable list is set aside, not overwritten
};

// A list that does not parse or has no usable entry is rebuilt from the profile files; it is set
// aside only when it had bytes to keep. Usable entries are kept and bad ones dropped. In "members
// of wrong type", only the last entry has a text name and identity, so the list is {"two"} and
// selection 5 falls back to 0. In "repeated identity", the second "a" is dropped and selection 2
// shifts to 1, still naming "two".
const ListCase kListCases[] = {
    {"missing", std::nullopt, {"one", "two"}, 0, false},
    {"empty", "", {"one", "two"}, 0, false},
    {"truncated", R"({"profilelist":[{"profilename":"one","profileUUID":"a"})", {"one", "two"}, 0, true},
    {"not json", "profile1=a\n", {"one", "two"}, 0, true},
    {"wrong top-level type", R"([{"profilename":"one","profileUUID":"a"}])", {"one", "two"}, 0, true},
    {"list of wrong type",
     R"({"profilelist":{"profilename":"one"},"profileselect":0})",
     {"one", "two"},
     0,
     true},
    {"empty list", R"({"profilelist":[],"profileselect":0})", {"one", "two"}, 0, true},
    {"members of wrong type",
     R"({"profilelist":[5,"x",null,{"profilename":1,"profileUUID":"a"},{"profilename":"two","profileUUID":["b"]},
        {"profilename":"two","profileUUID":"b"}],"profileselect":5})",
     {"two"},
     0,
     false},
    {"identities that leave the folder",
     R"({"profilelist":[{"profilename":"evil","profileUUID":"../../a"},{"profilename":"slash","profileUUID":"x/a"},
        {"profilename":"empty","profileUUID":""},{"profilename":"one","profileUUID":"a"}],"profileselect":0})",
     {"one"},
     0,
     false},
    {"repeated identity",
     R"({"profilelist":[{"profilename":"one","profileUUID":"a"},{"profilename":"again","profileUUID":"a"},
        {"profilename":"two","profileUUID":"b"}],"profileselect":2})",
     {"one", "two"},
     1,
     false},
    {"selection too large",
     R"({"profilelist":[{"profilename":"one","profileUUID":"a"},{"profilename":"two","profileUUID":"b"}],"profileselect":99})",
     {"one", "two"},
     0,
     false},
    {"negative selection",
     R"({"profilelist":[{"profilename":"one","profileUUID":"a"},{"profilename":"two","profileUUID":"b"}],"profileselect":-1})",
     {"one", "two"},
     0,
     false},
    {"selection of wrong type",
     R"({"profilelist":[{"profilename":"one","profileUUID":"a"},{"profilename":"two","profileUUID":"b"}],"profileselect":"1"})",
     {"one", "two"},
     0,
     false},
    {"selection missing",
     R"({"profilelist":[{"profilename":"one","profileUUID":"a"},{"profilename":"two","profileUUID":"b"}]})",
     {"one", "two"},
     0,
     false},
    {"valid",
     R"({"profilelist":[{"profilename":"two","profileUUID":"b"},{"profilename":"one","profileUUID":"a"}],"profileselect":1})",
     {"two", "one"},
     1,
     false},
};

TEST_F(BrokenFiles, AnUnusableListIsRepairedFromTheProfileFiles) {
  for (const ListCase& c : kListCases) {
    // The folder is recreated for each case so that .broken files from earlier cases cannot
    // satisfy later checks.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    SeedProfileFiles();
    if (c.listBytes) WriteBytes(ListPath(), *c.listBytes);

    auto list = Open();
    EXPECT_EQ(list->Names(), c.names) << c.label;
    EXPECT_EQ(list->SelectedIndex(), c.selected) << c.label;
    EXPECT_EQ(StoredNames(), c.names) << c.label;
    EXPECT_EQ(StoredSelection(), c.selected) << c.label;
    // The current profile path follows the stored identity at the selected index.
    EXPECT_EQ(list->CurrentProfilePath(), ProfilePath(StoredIdentity(c.selected))) << c.label;
    ExpectProfileFilesUntouched(c.label);
    const auto broken = folder_ / "ProfileList.ini.broken";
    EXPECT_EQ(std::filesystem::exists(broken), c.keptAsBroken) << c.label;
    if (c.keptAsBroken) {
      EXPECT_EQ(ReadBytes(broken), *c.listBytes) << c.label;
    }
  }
}

// Each distinct damaged list is kept under a new name, .broken and then .broken.2. A repeat of
// bytes already kept adds no third file.
TEST_F(BrokenFiles, EveryDamagedListIsKeptNoneOverAnother) {
  SeedProfileFiles();
  const std::vector<std::string> damaged = {"{ first", "{ second", "{ first"};
  for (const std::string& bytes : damaged) {
    WriteBytes(ListPath(), bytes);
    Open();
  }
  EXPECT_EQ(ReadBytes(folder_ / "ProfileList.ini.broken"), "{ first");
  EXPECT_EQ(ReadBytes(folder_ / "ProfileList.ini.broken.2"), "{ second");
  // The same damage again is kept once.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "ProfileList.ini.broken.3"));
  ExpectProfileFilesUntouched("after three repairs");
}

// With no profile files to rebuild from, the list starts with one profile named profile1, whose
// device data comes from the template.
TEST_F(BrokenFiles, AnUnusableListWithoutProfileFilesStartsAfresh) {
  for (const char* bytes :
       {"", "{", "[]", R"({"profilelist":[]})", R"({"profilelist":[{"profilename":"x"}]})"}) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    WriteBytes(ListPath(), bytes);
    auto list = Open();
    EXPECT_EQ(StoredNames(), Names{"profile1"}) << bytes;
    EXPECT_EQ(StoredProfile(0)["Device"], TemplateDocument()["Device"]) << bytes;
  }
}

// The list in memory keeps the raw name bytes, while the stored list holds the name with each of
// its two bad bytes replaced. Copying still works afterwards.
TEST_F(BrokenFiles, NamesThatAreNotUtf8AreKeptOrReplacedButNeverFatal) {
  WriteBytes(ListPath(),
             "{\"profilelist\":[{\"profilename\":\"n\xff\xfe\",\"profileUUID\":\"a\"}],\"profileselect\":0}");
  auto list = Open();
  ASSERT_EQ(list->Names().size(), 1u);
  EXPECT_EQ(list->Names()[0], "n\xff\xfe");
  EXPECT_EQ(StoredNames(), Names{"n\xEF\xBF\xBD\xEF\xBF\xBD"});
  EXPECT_TRUE(list->CopyProfile());
  EXPECT_EQ(list->Names().size(), 2u);
}

// An empty, non-JSON or wrongly shaped template still lets create and reset succeed for both
// keyboard and headset. The resulting profile has a text name and the identity the list records.
// With no template file at all, reset still succeeds.
TEST_F(BrokenFiles, ABrokenTemplateStillGivesANamedProfile) {
  for (const char* bytes : {"", "not json", "[1,2]", R"({"Device":5})", R"("text")"}) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    WriteBytes(templatePath_, bytes);
    for (int deviceType : {kKeyboard, kHeadset}) {
      auto list = Open(deviceType);
      ASSERT_TRUE(list->CreateProfile()) << bytes;
      EXPECT_TRUE(list->ResetProfile()) << bytes;
      // The created profile is last in the stored list, so its index is the list size minus one.
      const Json::Value created = StoredProfile(static_cast<int>(StoredNames().size()) - 1);
      ASSERT_TRUE(created.isObject()) << bytes;
      EXPECT_TRUE(created["profilename"].isString()) << bytes;
      EXPECT_EQ(created["profileUUID"], StoredIdentity(static_cast<int>(StoredNames().size()) - 1)) << bytes;
    }
  }
  std::filesystem::remove(templatePath_);
  auto list = Open();
  EXPECT_TRUE(list->ResetProfile());
}

// A damaged profile file still lets copy, select, rename and reset succeed. The rename writes its
// name into file a, and the reset replaces the device data with the template's.
TEST_F(BrokenFiles, BrokenProfileFilesNeverStopTheListOperations) {
  for (const char* bytes : {"", "{", "[]", "7", R"({"Device":"x"})"}) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    Seed({{"one", "a"}});
    WriteBytes(ProfilePath("a"), bytes);
    auto list = Open(kHeadset);
    EXPECT_TRUE(list->CopyProfile()) << bytes;
    EXPECT_TRUE(StoredProfile(1).isObject()) << bytes;
    // SelectProfile(0) returns to "one", because the copy had become the selected profile.
    ASSERT_TRUE(list->SelectProfile(0)) << bytes;  // the copy became the selected profile
    EXPECT_EQ(list->RenameProfile("renamed"), RenameResult::kRenamed) << bytes;
    EXPECT_EQ(ReadJson(ProfilePath("a"))["profilename"], "renamed") << bytes;
    EXPECT_TRUE(list->ResetProfile()) << bytes;
    EXPECT_EQ(ReadJson(ProfilePath("a"))["Device"], TemplateDocument()["Device"]) << bytes;
  }
}

// A rename rewrites the profile file; bytes that do not read as a profile are kept beside it
// first, and a copy kept earlier is never overwritten.
TEST_F(BrokenFiles, RenameKeepsTheBytesOfAnUnreadableProfile) {
  // Each case places an older .unreadable copy first. After the rename, both the older bytes and
  // the newly unreadable bytes must exist under names starting with a.Json.unreadable. A multiset
  // is used so that two files with the same content would count twice.
  for (const char* bytes : {"{", "not json", "[]", "7", "\"text\""}) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    Seed({{"one", "a"}});
    const std::string older = "kept before: {";
    WriteBytes(ProfilePath("a").string() + ".unreadable", older);
    WriteBytes(ProfilePath("a"), bytes);
    auto list = Open();
    ASSERT_EQ(list->RenameProfile("renamed"), RenameResult::kRenamed) << bytes;
    EXPECT_EQ(ReadJson(ProfilePath("a"))["profilename"], "renamed") << bytes;
    std::multiset<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename().string().starts_with("a.Json.unreadable"))
        kept.insert(ReadBytes(entry.path()));
    }
    EXPECT_EQ(kept, (std::multiset<std::string>{older, bytes})) << bytes;
  }
}

}  // namespace
}  // namespace tavlin::profiles
