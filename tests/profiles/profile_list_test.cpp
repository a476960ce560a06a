/*
 * Exercises ProfileList against a real product folder set up by ProfileFolder. Each test either
 * seeds a list file and profile files or lets Initialise make the first profile, then drives the
 * list through its public calls. It then checks the list's own answers and what the fixture reads
 * back from disk, so the in-memory state and the files are held to agree. The cases cover naming
 * rules for create, copy, import and rename, the cap on create, the selection after a delete,
 * reset per device type, export, and when the change callback fires.
 */
#include "profiles/profile_list.h"

#include "profile_list_fixture.h"

namespace tavlin::profiles {
namespace {

using testing::Parse;
using testing::WriteBytes;
using Names = std::vector<std::string>;

class ProfileListTest : public testing::ProfileFolder {};

// No list file exists yet, so Initialise builds profile1 from the template: its Device array is
// copied unchanged, while its name and identity are overwritten.
TEST_F(ProfileListTest, FirstStartMakesProfile1FromTheTemplate) {
  auto list = Open();
  EXPECT_EQ(StoredNames(), Names{"profile1"});
  EXPECT_EQ(StoredSelection(), 0);
  const Json::Value profile = StoredProfile(0);
  EXPECT_EQ(profile["profilename"], "profile1");
  EXPECT_EQ(profile["profileUUID"], StoredIdentity(0));
  EXPECT_EQ(profile["Device"], TemplateDocument()["Device"]);
  EXPECT_EQ(list->Names(), Names{"profile1"});
  EXPECT_EQ(list->SelectedIndex(), 0);
  EXPECT_EQ(list->CurrentIdentity(), StoredIdentity(0));
  // The expected text is MakeIdentity of the fixture's first clock tick, which is start_ plus zero
  // seconds.
  EXPECT_EQ(list->CurrentIdentity(), "2024_03_05_14_07_09_000");  // the fixed clock, in local time
}

// "Profile2" blocks the number 2 even though only its case differs, so the scan for a free number
// ends at 3.
TEST_F(ProfileListTest, CreateTakesTheFirstFreeNumberIgnoringCase) {
  Seed({{"profile1", "a"}, {"Profile2", "b"}});
  auto list = Open();
  ASSERT_TRUE(list->CreateProfile());
  EXPECT_EQ(StoredNames(), (Names{"profile1", "Profile2", "profile3"}));
  EXPECT_EQ(list->Names(), StoredNames());
  const Json::Value created = StoredProfile(2);
  EXPECT_EQ(created["profilename"], "profile3");
  EXPECT_EQ(created["profileUUID"], StoredIdentity(2));
  EXPECT_EQ(created["Device"], TemplateDocument()["Device"]);
}

// The list, the file and the identity the device is given all name the new profile at once.
TEST_F(ProfileListTest, CreateAndCopySelectTheNewProfileHereAndInTheFile) {
  // Profile index 1 starts selected, so a selection of 2 and then 3 can only come from the new
  // profiles.
  Seed({{"profile1", "a"}, {"profile2", "b"}}, 1);
  auto list = Open();
  ASSERT_TRUE(list->CreateProfile());
  EXPECT_EQ(list->SelectedIndex(), 2);
  EXPECT_EQ(list->CurrentIdentity(), StoredIdentity(2));
  EXPECT_EQ(StoredSelection(), 2);
  ASSERT_TRUE(list->CopyProfile());
  EXPECT_EQ(list->SelectedIndex(), 3);
  EXPECT_EQ(list->CurrentIdentity(), StoredIdentity(3));
  EXPECT_EQ(StoredSelection(), 3);
  EXPECT_EQ(StoredProfile(3)["profilename"], "profile3 copy");

  // A second list over the same folder reads the selection from the stored file, not from the
  // first list.
  auto restarted = Open();
  EXPECT_EQ(restarted->SelectedIndex(), 3);
  EXPECT_EQ(restarted->CurrentIdentity(), StoredIdentity(3));
}

// Initialise made profile1, and the loop adds 49 more for a total of fifty; a fifty-first
// CreateProfile is refused and writes no file.
TEST_F(ProfileListTest, CreateStopsAtFiftyButCopyAndImportDoNot) {
  auto list = Open();
  for (int i = 2; i <= 50; ++i) ASSERT_TRUE(list->CreateProfile()) << i;
  EXPECT_EQ(StoredNames().size(), 50u);
  EXPECT_EQ(StoredNames().back(), "profile50");
  EXPECT_FALSE(list->CreateProfile());
  EXPECT_EQ(StoredNames().size(), 50u);
  EXPECT_EQ(ProfileFileCount(), 50u);

  // Copy and import still succeed past the cap: 50 + 1 + 1 gives 52 entries and 52 profile files.
  EXPECT_TRUE(list->CopyProfile());
  WriteBytes(temp_.path() / "Work.json", R"({"profilename":"x","profileUUID":"y"})");
  EXPECT_TRUE(list->ImportProfile(temp_.path() / "Work.json"));
  EXPECT_EQ(StoredNames().size(), 52u);
  EXPECT_EQ(ProfileFileCount(), 52u);
}

// "other" starts selected, so selecting index 0 is what makes "Game" the source of the first copy.
TEST_F(ProfileListTest, CopyAppendsCopyToTheCandidateUntilTheNameIsFree) {
  Seed({{"Game", "g"}, {"other", "o"}}, 1);
  auto list = Open();
  ASSERT_TRUE(list->SelectProfile(0));
  ASSERT_TRUE(list->CopyProfile());
  ASSERT_TRUE(list->CopyProfile());  // of the first copy, now the selected profile
  // Each copy appends " copy" to its source's name: "Game" gives "Game copy", and the second copy,
  // taken of "Game copy", gives "Game copy copy".
  EXPECT_EQ(StoredNames(), (Names{"Game", "other", "Game copy", "Game copy copy"}));
  EXPECT_EQ(StoredSelection(), 3) << "the copy is the selected profile";
  for (int i : {2, 3}) {
    const Json::Value copy = StoredProfile(i);
    EXPECT_EQ(copy["Device"][0]["owner"], "g") << "the copy holds the selected profile's settings";
    EXPECT_EQ(copy["profilename"], StoredNames()[static_cast<size_t>(i)]);
    EXPECT_EQ(copy["profileUUID"], StoredIdentity(i));
  }
  EXPECT_EQ(ReadJson(ProfilePath("g"))["profilename"], "Game") << "the source stays as it was";
}

// The source's own profilename and profileUUID are ignored; the name comes from the file's base
// name and the identity is freshly made.
TEST_F(ProfileListTest, ImportNamesAfterTheFileAndNumbersRepeats) {
  const auto source = temp_.path() / "Work.json";
  WriteBytes(source, R"({"profilename":"inside","profileUUID":"old","Device":[{"owner":"imported"}]})");
  auto list = Open();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->ImportProfile(source));
  // Each retry appends "(n)" to the previous candidate, where n counts the tries: "Work" is taken,
  // so "Work(1)"; on the third import that is taken too, so "Work(1)(2)".
  EXPECT_EQ(StoredNames(), (Names{"profile1", "Work", "Work(1)", "Work(1)(2)"}));
  // Import appends but does not move the selection, unlike create and copy.
  EXPECT_EQ(StoredSelection(), 0);
  for (int i : {1, 2, 3}) {
    const Json::Value imported = StoredProfile(i);
    EXPECT_EQ(imported["Device"][0]["owner"], "imported");
    EXPECT_EQ(imported["profilename"], StoredNames()[static_cast<size_t>(i)]);
    EXPECT_EQ(imported["profileUUID"], StoredIdentity(i));
  }
}

TEST_F(ProfileListTest, ImportRefusesFilesThatAreNotProfiles) {
  // Each case is refused for a different reason: empty, not JSON, a missing key, a key that is not
  // a string, an array at the top, or a truncated object.
  const char* refused[] = {
      "",
      "not json",
      R"({"profilename":"a"})",
      R"({"profileUUID":"a"})",
      R"({"profilename":"a","profileUUID":7})",
      R"({"profilename":["a"],"profileUUID":"b"})",
      R"([{"profilename":"a","profileUUID":"b"}])",
      R"({"profilename":"a","profileUUID":"b")",
  };
  auto list = Open();
  const auto source = temp_.path() / "Bad.json";
  for (const char* bytes : refused) {
    WriteBytes(source, bytes);
    EXPECT_FALSE(list->ImportProfile(source)) << bytes;
  }
  EXPECT_FALSE(list->ImportProfile(temp_.path() / "missing.json"));
  EXPECT_EQ(StoredNames(), Names{"profile1"});
  // Only the profile1 file remains, so no refused import left a partial file behind.
  EXPECT_EQ(ProfileFileCount(), 1u);
}

TEST_F(ProfileListTest, DeleteRemovesTheFileAndSelectsTheNeighbour) {
  // For each deleted index, lists the names left, the index selected afterwards and that profile's
  // identity. The previous neighbour is chosen when one exists; otherwise the next one, which
  // moves down to index 0.
  const struct {
    int deleted;
    Names remaining;
    int selected;
    std::string current;
  } cases[] = {
      {0, {"two", "three"}, 0, "b"},
      {1, {"one", "three"}, 0, "a"},
      {2, {"one", "two"}, 1, "b"},
  };
  const std::vector<ProfileListEntry> three = {{"one", "a"}, {"two", "b"}, {"three", "c"}};
  for (const auto& c : cases) {
    // Seeding again restores the three entries and their files, including the one deleted in the
    // previous round.
    Seed(three);
    auto list = Open();
    ASSERT_TRUE(list->SelectProfile(c.deleted));
    const std::string gone = list->CurrentIdentity();
    ASSERT_TRUE(list->DeleteProfile());
    EXPECT_EQ(StoredNames(), c.remaining) << c.deleted;
    EXPECT_EQ(StoredSelection(), c.selected) << c.deleted;
    EXPECT_EQ(list->Names(), c.remaining);
    EXPECT_EQ(list->SelectedIndex(), c.selected);
    EXPECT_EQ(list->CurrentIdentity(), c.current);
    EXPECT_FALSE(std::filesystem::exists(ProfilePath(gone)));
    // The template lies beside the folder rather than inside it, so only the two remaining profile
    // files are counted.
    EXPECT_EQ(ProfileFileCount(), 2u);
  }
}

TEST_F(ProfileListTest, TheLastProfileCannotBeDeleted) {
  auto list = Open();
  const std::string only = list->CurrentIdentity();
  EXPECT_FALSE(list->DeleteProfile());
  EXPECT_EQ(StoredNames(), Names{"profile1"});
  EXPECT_TRUE(std::filesystem::exists(ProfilePath(only)));
}

TEST_F(ProfileListTest, RenameReportsTakenAndBlankNames) {
  // Blank means empty or whitespace only. Names are compared without regard to case, but the
  // selected profile's own name does not count as taken, so "WORK" renames "Work".
  const struct {
    std::string name;
    RenameResult result;
    std::string storedName;  // of the selected profile afterwards
  } cases[] = {
      {"  \t ", RenameResult::kBlankName, "Work"}, {"", RenameResult::kBlankName, "Work"},
      {"GAME", RenameResult::kNameTaken, "Work"},  {"game", RenameResult::kNameTaken, "Work"},
      {"WORK", RenameResult::kRenamed, "WORK"},    {"Travail été", RenameResult::kRenamed, "Travail été"},
  };
  for (const auto& c : cases) {
    Seed({{"Game", "g"}, {"Work", "w"}}, 1);
    auto list = Open();
    EXPECT_EQ(list->RenameProfile(c.name), c.result) << c.name;
    EXPECT_EQ(StoredNames(), (Names{"Game", c.storedName})) << c.name;
    EXPECT_EQ(list->Names(), StoredNames());
    EXPECT_EQ(ReadJson(ProfilePath("w"))["profilename"], c.storedName) << c.name;
    EXPECT_EQ(ReadJson(ProfilePath("w"))["Device"][0]["owner"], "w") << "settings stay";
  }
}

TEST_F(ProfileListTest, ResetRestoresTheTemplateButAHeadsetKeepsItsOwnEqualiserPresets) {
  const Json::Value userNames = Parse(R"([{"Name":"bass boost"},{"Name":"voice"}])");
  const Json::Value userBands = Parse(R"([[{"value":6},{"value":4}],[{"value":-2},{"value":3}]])");
  // One loop body for both device types: both must restore LightInfo and drop "owner", but only a
  // headset keeps its custom equaliser names and bands.
  for (int deviceType : {kKeyboard, kHeadset}) {
    Seed({{"mine", "m"}});
    Json::Value profile = ReadJson(ProfilePath("m"));
    // Every field the template also has gets a value different from the template's, so the reset's
    // effect on each field can be seen.
    profile["Device"][0]["LightInfo"]["SelectItem"] = 7;
    profile["Device"][0]["CustomEQNameInfo"] = userNames;
    profile["Device"][0]["CustomEQHzValueInfo"] = userBands;
    WriteJson(ProfilePath("m"), profile);

    auto list = Open(deviceType);
    ASSERT_TRUE(list->ResetProfile());
    const Json::Value reset = ReadJson(ProfilePath("m"));
    const Json::Value& device = reset["Device"][0];
    // Reset replaces the settings but keeps the profile's name and identity.
    EXPECT_EQ(reset["profilename"], "mine");
    EXPECT_EQ(reset["profileUUID"], "m");
    EXPECT_EQ(device["LightInfo"], TemplateDocument()["Device"][0]["LightInfo"]);
    EXPECT_FALSE(device.isMember("owner"));
    const Json::Value expectedDefaults = TemplateDocument()["Device"][0];
    EXPECT_EQ(device["CustomEQNameInfo"],
              deviceType == kHeadset ? userNames : expectedDefaults["CustomEQNameInfo"]);
    EXPECT_EQ(device["CustomEQHzValueInfo"],
              deviceType == kHeadset ? userBands : expectedDefaults["CustomEQHzValueInfo"]);
  }
}

TEST_F(ProfileListTest, ExportWritesTheShownProfileUnchanged) {
  Seed({{"one", "a"}, {"two", "b"}}, 1);
  auto list = Open();
  const auto target = temp_.path() / "out.json";
  ASSERT_TRUE(list->ExportProfile(target));
  EXPECT_EQ(ReadJson(target), ReadJson(ProfilePath("b")));
  // An empty target path is refused.
  EXPECT_FALSE(list->ExportProfile(""));

  // Once the selected profile's file is gone, export fails and creates nothing at the target.
  std::filesystem::remove(ProfilePath("b"));
  const auto nothing = temp_.path() / "nothing.json";
  EXPECT_FALSE(list->ExportProfile(nothing));
  EXPECT_FALSE(std::filesystem::exists(nothing));
}

TEST_F(ProfileListTest, IdentitiesStayUniqueWithinOneMillisecond) {
  auto list = Open();
  // Pinned after Initialise, which already used start_ for profile1, so every later identity asks
  // for the same millisecond as the first, and the list must still find three distinct ones.
  list->SetClock([this] { return start_; });
  ASSERT_TRUE(list->CreateProfile());
  ASSERT_TRUE(list->CopyProfile());
  std::set<std::string> identities;
  for (int i = 0; i < 3; ++i) identities.insert(StoredIdentity(i));
  EXPECT_EQ(identities.size(), 3u);
  EXPECT_EQ(ProfileFileCount(), 3u);
  EXPECT_EQ(StoredProfile(1)["profilename"], "profile2");
  // CreateProfile selected profile2, so the copy is taken of it.
  EXPECT_EQ(StoredProfile(2)["profilename"], "profile2 copy");  // of the new profile, then selected
}

TEST_F(ProfileListTest, CountAndPathsFollowTheListFile) {
  Seed({{"one", "a"}, {"two", "b"}});
  auto list = Open();
  EXPECT_EQ(list->CountProfiles(), 2);
  ASSERT_TRUE(list->CreateProfile());
  EXPECT_EQ(list->CountProfiles(), 3);
  EXPECT_EQ(list->ProfilePathAt(1), ProfilePath("b"));
  EXPECT_EQ(list->ProfilePathAt(2), ProfilePath(StoredIdentity(2)));
  // Indexes outside 0..CountProfiles()-1 give an empty path rather than a guess.
  EXPECT_TRUE(list->ProfilePathAt(3).empty());
  EXPECT_TRUE(list->ProfilePathAt(-1).empty());
}

TEST_F(ProfileListTest, SelectingMovesTheStripAndTheStoredSelection) {
  Seed({{"one", "a"}, {"two", "b"}});
  auto list = Open();
  int changes = 0;
  list->SetChangedCallback([&] { ++changes; });
  EXPECT_TRUE(list->SelectProfile(1));
  EXPECT_EQ(list->CurrentIdentity(), "b");
  EXPECT_EQ(list->CurrentProfilePath(), ProfilePath("b"));
  EXPECT_EQ(StoredSelection(), 1);
  // Out-of-range selections fail, leave the selection alone and do not fire the callback, so
  // changes stays at 1.
  EXPECT_FALSE(list->SelectProfile(2));
  EXPECT_FALSE(list->SelectProfile(-1));
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_EQ(changes, 1);
  // Create and rename each fire the callback once, taking the count from 1 to 3.
  list->CreateProfile();  // appended and selected: one change
  list->RenameProfile("renamed");
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace tavlin::profiles
