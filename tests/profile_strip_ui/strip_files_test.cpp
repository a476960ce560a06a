// Creating, copying, renaming, deleting, importing and exporting profiles through the strip's
// buttons: what the combo shows and what lands in the product folder.
#include <QFile>

#include "files/storage.h"
#include "strip_fixture.h"

namespace tavlin::testing {
namespace {

using Names = std::vector<std::string>;

// With no list seeded, opening creates "profile1" from the template. It keeps the template's
// SelectItem 3 but gets its own identity and name in place of "template".
TEST_F(StripTest, FirstStartMakesProfile1FromTheTemplate) {
  Open();
  EXPECT_EQ(ComboTexts(), QStringList{"profile1"});
  EXPECT_EQ(ComboSelection(), 0);
  EXPECT_EQ(NameText(), "profile1");
  EXPECT_EQ(StoredNames(), Names{"profile1"});
  EXPECT_EQ(StoredSelection(), 0);
  const Json::Value profile = StoredProfile(0);
  EXPECT_EQ(profile["profileUUID"].asString(), strip_->GetCurrentUUID());
  EXPECT_EQ(profile["profilename"].asString(), "profile1");
  EXPECT_EQ(profile["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
}

// Seeding selection 2 makes the combo, the name edit and the identity all follow index 2: "Night"
// and "id2".
TEST_F(StripTest, StoredSelectionIsShownAndUsed) {
  Seed({"Work", "Game", "Night"}, 2);
  Open();
  EXPECT_EQ(ComboTexts(), (QStringList{"Work", "Game", "Night"}));
  EXPECT_EQ(ComboSelection(), 2);
  EXPECT_EQ(NameText(), "Night");
  EXPECT_EQ(strip_->GetCurrentUUID(), "id2");
  EXPECT_TRUE(device_->calls.empty()) << "the device loads its profile itself after the page is built";
}

// The new profile is the one shown, used by the device and selected in the file: what the user edits
// next lands in it, and the next start opens it.
TEST_F(StripTest, CreateTakesTheFirstFreeNumberAndSwitchesToIt) {
  // "profile1" is taken and "Profile2" counts as taken despite the different case, so the new
  // profile is "profile3". It is appended at index 3 and selected in both the combo and the list
  // file.
  Seed({"profile1", "Profile2", "Game"}, 2);
  Open();
  Click("device_add_btn");
  EXPECT_EQ(ComboTexts(), (QStringList{"profile1", "Profile2", "Game", "profile3"}));
  EXPECT_EQ(ComboSelection(), 3);
  EXPECT_EQ(NameText(), "profile3");
  EXPECT_EQ(strip_->GetCurrentUUID(), StoredIdentity(3));
  EXPECT_EQ(device_->identity, StoredIdentity(3));
  // RecordingDevice reads the profile file during the switch, so the name "profile3" shows the
  // file was written before the device switched to it.
  EXPECT_EQ(device_->loadedName, "profile3");
  EXPECT_EQ(StoredSelection(), 3);
  const Json::Value created = StoredProfile(3);
  EXPECT_EQ(created["profilename"].asString(), "profile3");
  EXPECT_EQ(created["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
  EXPECT_TRUE(prompts_.told.empty());
}

// 49 seeded profiles plus one add make 50. The next add is refused with the key
// "message_text_profile_limit", writes no file and switches nothing.
TEST_F(StripTest, CreateStopsAtFiftyProfilesAndSaysSo) {
  Names names;
  for (int i = 0; i < 49; ++i) names.push_back("p" + std::to_string(i));
  Seed(names);
  Open();
  Click("device_add_btn");
  EXPECT_EQ(ComboTexts().size(), 50);
  EXPECT_TRUE(prompts_.told.empty());
  const std::string fiftieth = strip_->GetCurrentUUID();
  // Clearing here means the later empty check covers only the refused click.
  device_->calls.clear();
  Click("device_add_btn");
  EXPECT_EQ(ComboTexts().size(), 50);
  EXPECT_EQ(StoredNames().size(), 50u);
  EXPECT_EQ(ProfileFileCount(), 50u);
  ASSERT_EQ(prompts_.told.size(), 1u);
  EXPECT_EQ(prompts_.told[0], std::make_pair(QStringLiteral("message_text_profile_limit"), true));
  EXPECT_EQ(strip_->GetCurrentUUID(), fiftieth);
  EXPECT_TRUE(device_->calls.empty());
}

// Copying the selected "Game" gives "Game copy". After going back to "Game", that name is taken,
// so " copy" is appended once more: "Game copy copy".
TEST_F(StripTest, CopyAppendsCopyToTheNameUntilItIsFreeAndSwitchesToTheCopy) {
  Seed({"Game", "Work"});
  Open();
  Click("device_copy_btn");
  EXPECT_EQ(ComboSelection(), 2);
  EXPECT_EQ(NameText(), "Game copy");
  EXPECT_EQ(device_->loadedName, "Game copy");
  Choose(0);
  // Choosing only starts the deferred switch; moving the manual clock 400 ms fires it, so the
  // second copy is made from "Game".
  timer_->Advance(400);
  Click("device_copy_btn");
  EXPECT_EQ(ComboTexts(), (QStringList{"Game", "Work", "Game copy", "Game copy copy"}));
  EXPECT_EQ(ComboSelection(), 3);
  EXPECT_EQ(StoredSelection(), 3);
  EXPECT_EQ(strip_->GetCurrentUUID(), StoredIdentity(3));
  EXPECT_EQ(device_->identity, StoredIdentity(3));
  const Json::Value copy = StoredProfile(3);
  EXPECT_EQ(copy["profilename"].asString(), "Game copy copy");
  EXPECT_EQ(copy["profileUUID"].asString(), StoredIdentity(3));
  // The new document keeps the copied profile's content ("owner" id0) but takes its own identity
  // and name.
  EXPECT_EQ(copy["Device"][0]["owner"].asString(), "id0")
      << "the copy carries the settings of the copied profile";
}

struct RenameCase {
  const char* typed;
  const char* toldKey;  // empty: nothing is told
  Names storedNames;
  const char* shownName;
  bool deviceTold;  // the device using the profile takes the new name at once
};

class RenameTest : public StripTest, public ::testing::WithParamInterface<RenameCase> {};

// The first profile, "Work" with identity "id0", is renamed through the name edit and the save
// button.
TEST_P(RenameTest, TellsAndStoresAsTheResultSays) {
  const RenameCase& c = GetParam();
  Seed({"Work", "Profile2"});
  Open();
  TypeName(QString::fromUtf8(c.typed));
  Click("device_profile_edit_save_btn");
  if (*c.toldKey) {
    ASSERT_EQ(prompts_.told.size(), 1u);
    EXPECT_EQ(prompts_.told[0].first, c.toldKey);
    EXPECT_TRUE(prompts_.told[0].second);
  } else {
    EXPECT_TRUE(prompts_.told.empty());
  }
  EXPECT_EQ(StoredNames(), c.storedNames);
  // The combo's first entry and the profile file's name must agree with the list file.
  EXPECT_EQ(ComboTexts()[0].toStdString(), c.storedNames[0]);
  EXPECT_EQ(StoredProfile(0)["profilename"].asString(), c.storedNames[0]);
  EXPECT_EQ(NameText().toStdString(), c.shownName);
  using Renamed = std::vector<std::pair<std::string, std::string>>;
  // The device is told (id0, new name) only when the rename is accepted.
  const Renamed told = c.deviceTold ? Renamed{{"id0", c.storedNames[0]}} : Renamed{};
  EXPECT_EQ(device_->renamed, told);
}

// "profile2" clashes with "Profile2" regardless of case, so it is refused with message_text_5 and
// the edit keeps the typed text. Blank or empty text gets message_text_25. "WORK" is the profile's
// own name in a different case and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Results, RenameTest,
    ::testing::Values(RenameCase{"Racing", "", {"Racing", "Profile2"}, "Racing", true},  // 1
                      RenameCase{"WORK", "", {"WORK", "Profile2"}, "WORK", true},  // own name, other case
                      RenameCase{"profile2", "message_text_5", {"Work", "Profile2"}, "profile2", false},  // 0
                      RenameCase{"   ", "message_text_25", {"Work", "Profile2"}, "   ", false},           // 2
                      RenameCase{"", "message_text_25", {"Work", "Profile2"}, "", false}));  // 2 as well

struct DeleteCase {
  int selected;
  Names left;
  int storedSelection;
  const char* followed;  // identity the device moves to
};

class DeleteTest : public StripTest, public ::testing::WithParamInterface<DeleteCase> {};

// The selected one of A, B and C is deleted after the confirmation is answered yes.
TEST_P(DeleteTest, RemovesTheFileAndMovesToTheNeighbour) {
  const DeleteCase& c = GetParam();
  Seed({"A", "B", "C"}, c.selected);
  Open();
  const std::string deleted = "id" + std::to_string(c.selected);
  prompts_.confirmAnswer = true;
  Click("device_sub_btn");
  EXPECT_EQ(prompts_.confirmations, std::vector<QString>{"message_text_profile_delete"});
  EXPECT_FALSE(std::filesystem::exists(ProfilePath(deleted)));
  EXPECT_EQ(ProfileFileCount(), 2u);
  EXPECT_EQ(StoredNames(), c.left);
  EXPECT_EQ(StoredSelection(), c.storedSelection);
  EXPECT_EQ(ComboSelection(), c.storedSelection);
  EXPECT_EQ(NameText().toStdString(), c.left[static_cast<size_t>(c.storedSelection)]);
  EXPECT_EQ(device_->identity, c.followed);
  EXPECT_EQ(device_->loadedName, c.left[static_cast<size_t>(c.storedSelection)]);
}

// Deleting index 0 moves to B (id1) at index 0, index 1 moves back to A (id0), and index 2 moves
// back to B at index 1. The neighbour is the entry before, or the next one when the first is
// deleted.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteTest,
                         ::testing::Values(DeleteCase{0, {"B", "C"}, 0, "id1"},
                                           DeleteCase{1, {"A", "C"}, 0, "id0"},
                                           DeleteCase{2, {"A", "B"}, 1, "id1"}));

// confirmAnswer defaults to false, so the question is answered no: nothing is removed, the device
// is not called, and the button is enabled again afterwards.
TEST_F(StripTest, DeleteNotConfirmedKeepsEveryProfile) {
  Seed({"A", "B"}, 1);
  Open();
  Click("device_sub_btn");
  EXPECT_EQ(prompts_.confirmations, std::vector<QString>{"message_text_profile_delete"});
  EXPECT_EQ(ComboTexts(), (QStringList{"A", "B"}));
  EXPECT_EQ(StoredNames(), (Names{"A", "B"}));
  EXPECT_TRUE(std::filesystem::exists(ProfilePath("id1")));
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_TRUE(Find(QStringLiteral("device_sub_btn"))->isEnabled());
}

// A second click while the question is open (a double-click) finds the button off, and a click that
// arrives all the same deletes nothing more: one question, one profile gone.
TEST_F(StripTest, ASecondDeleteWhileOneIsAskedIsHarmless) {
  // whileAsking runs inside Confirm, so it sees the button while the question is open. Its click
  // goes through the notifier, past the disabled button. Only "Mine" (id2) goes, and the device
  // moves to id1.
  Seed({"A", "B", "Mine"}, 2);
  Open();
  prompts_.confirmAnswer = true;
  bool buttonOff = false;
  prompts_.whileAsking = [&] {
    buttonOff = !Find(QStringLiteral("device_sub_btn"))->isEnabled();
    notifier_->Send(QStringLiteral("click"), Find(QStringLiteral("device_sub_btn")));
  };
  Click("device_sub_btn");
  EXPECT_TRUE(buttonOff);
  EXPECT_EQ(prompts_.confirmations.size(), 1u);
  EXPECT_EQ(StoredNames(), (Names{"A", "B"}));
  EXPECT_EQ(ComboTexts(), (QStringList{"A", "B"}));
  EXPECT_TRUE(std::filesystem::exists(ProfilePath("id0")));
  EXPECT_TRUE(std::filesystem::exists(ProfilePath("id1")));
  EXPECT_EQ(device_->identity, "id1");
}

// Two profiles minus one leaves one, which turns the delete button off. A click forced through the
// notifier asks nothing, and adding a profile turns the button back on.
TEST_F(StripTest, DeleteIsOffWhileOnlyOneProfileIsLeft) {
  Seed({"A", "B"});
  Open();
  QWidget* button = Find(QStringLiteral("device_sub_btn"));
  EXPECT_TRUE(button->isEnabled());
  prompts_.confirmAnswer = true;
  Click("device_sub_btn");
  EXPECT_EQ(ComboTexts(), QStringList{"B"});
  EXPECT_FALSE(button->isEnabled());
  const std::size_t asked = prompts_.confirmations.size();
  notifier_->Send(QStringLiteral("click"), button);  // one that arrives all the same
  EXPECT_EQ(prompts_.confirmations.size(), asked);
  EXPECT_TRUE(std::filesystem::exists(ProfilePath("id1")));
  Click("device_add_btn");
  EXPECT_TRUE(button->isEnabled());
}

// A fresh start has only profile1, so delete is off from the outset; Click on a disabled button
// does nothing, and no question is asked.
TEST_F(StripTest, TheLastProfileIsNotDeleted) {
  Open();
  const std::string only = StoredIdentity(0);
  EXPECT_FALSE(Find(QStringLiteral("device_sub_btn"))->isEnabled());
  Click("device_sub_btn");
  EXPECT_EQ(ComboTexts(), QStringList{"profile1"});
  EXPECT_TRUE(std::filesystem::exists(ProfilePath(only)));
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_TRUE(prompts_.confirmations.empty());
}

// The name comes from the file's stem "Work", not from the "profilename" inside it. Repeats give
// "Work(1)" and then "Work(1)(2)". The identity is replaced, the rest of the content is kept, and
// the selection stays at 0.
TEST_F(StripTest, ImportNamesTheProfileAfterTheFileAndCountsUpWhenTaken) {
  Seed({"Game"});
  Open();
  const std::filesystem::path source = temp_.path() / "Work.json";
  Json::Value document;
  document["profilename"] = "inside";
  document["profileUUID"] = "elsewhere";
  document["Device"][0]["owner"] = "imported";
  profiles::WriteJson(source, document);
  prompts_.importAnswer = QString::fromStdString(source.string());
  for (int i = 0; i < 3; ++i) Click("device_import_btn");
  EXPECT_EQ(ComboTexts(), (QStringList{"Game", "Work", "Work(1)", "Work(1)(2)"}));
  EXPECT_EQ(StoredSelection(), 0);
  const Json::Value imported = StoredProfile(3);
  EXPECT_EQ(imported["profilename"].asString(), "Work(1)(2)");
  EXPECT_EQ(imported["profileUUID"].asString(), StoredIdentity(3));
  EXPECT_EQ(imported["Device"][0]["owner"].asString(), "imported");
}

TEST_F(StripTest, ImportOfNothingUsableChangesNothingAndNamesTheRefusedFile) {
  Seed({"Game"});
  Open();
  const std::filesystem::path notJson = temp_.path() / "notes.json";
  profiles::testing::WriteBytes(notJson, "{ not json");
  const std::filesystem::path noIdentity = temp_.path() / "half.json";
  profiles::testing::WriteBytes(noIdentity, R"({"profilename":"x"})");
  // The answers are a cancelled dialog, text that is not JSON, and JSON without a profileUUID.
  // Each one opens a dialog, but none adds a profile.
  for (const std::optional<QString>& answer :
       {std::optional<QString>(), std::optional<QString>(QString::fromStdString(notJson.string())),
        std::optional<QString>(QString::fromStdString(noIdentity.string()))}) {
    prompts_.importAnswer = answer;
    Click("device_import_btn");
  }
  EXPECT_EQ(prompts_.dialogsOpened, 3);
  EXPECT_EQ(ComboTexts(), QStringList{"Game"});
  EXPECT_EQ(StoredNames(), Names{"Game"});
  EXPECT_EQ(ProfileFileCount(), 1u);
  // A cancelled dialog says nothing; each refused file is named.
  ASSERT_EQ(prompts_.told.size(), 2u);
  EXPECT_TRUE(prompts_.told[0].first.contains(QStringLiteral("notes.json")));
  EXPECT_TRUE(prompts_.told[1].first.contains(QStringLiteral("half.json")));
}

// Selection 1 is "Work", so the exported file must equal id1.Json exactly.
TEST_F(StripTest, ExportWritesTheSelectedProfileUnchanged) {
  Seed({"Game", "Work"}, 1);
  Open();
  const std::filesystem::path target = temp_.path() / "out" / "mine.json";
  std::filesystem::create_directory(target.parent_path());
  prompts_.exportAnswer = QString::fromStdString(target.string());
  Click("device_export_btn");
  EXPECT_EQ(profiles::ReadJson(target), profiles::ReadJson(ProfilePath("id1")));
  EXPECT_EQ(profiles::ReadJson(target)["profilename"].asString(), "Work");
}

TEST_F(StripTest, ExportCancelledOrWithoutPathWritesNothing) {
  Seed({"Game"});
  Open();
  // Both a cancelled dialog and an empty path must leave the temporary folder untouched.
  for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
    prompts_.exportAnswer = answer;
    Click("device_export_btn");
  }
  EXPECT_EQ(prompts_.dialogsOpened, 2);
  size_t files = 0;
  // The recursive walk counts directories as well as files, which is why the product folder is
  // part of the total.
  for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(temp_.path()))
    ++files;
  EXPECT_EQ(files, 4u) << "the folder, the template, the list and the one profile";
}

}  // namespace
}  // namespace tavlin::testing
