// Adding, renaming and deleting macros: the list file and the event files in the product folder.
#include "macros/macro_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "macro_test_files.h"

namespace tavlin::macros {
namespace {

using namespace testing;
using Entries = std::vector<std::pair<std::string, std::string>>;

// 2024-03-05 14:07:09.042 local time.
std::chrono::system_clock::time_point FixedTime() {
  // tm_year counts years from 1900 and tm_mon counts months from zero. tm_isdst = -1 leaves
  // daylight saving to mktime. mktime gives whole seconds, so the 42 milliseconds are added after
  // it and appear as the last field, 042, of each identity.
  std::tm parts{};
  parts.tm_year = 2024 - 1900;
  parts.tm_mon = 2;
  parts.tm_mday = 5;
  parts.tm_hour = 14;
  parts.tm_min = 7;
  parts.tm_sec = 9;
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts)) + std::chrono::milliseconds(42);
}

class MacroListTest : public ::testing::Test {
 protected:
  // Every list under test reads the same fixed instant, so Add creates the same identities on
  // every run.
  MacroList Load() {
    MacroList list = MacroList::Load(folder.path());
    list.SetClock(FixedTime);
    return list;
  }

  TempFolder folder;
};

// A missing list file still counts as readable, unlike an unreadable one, and holds no macros.
TEST_F(MacroListTest, NoListFileReadsAsNoMacros) {
  const MacroList list = Load();
  EXPECT_EQ(list.status(), MacroListStatus::kMissing);
  EXPECT_TRUE(list.readable());
  EXPECT_EQ(list.size(), 0u);
}

// Add writes only the list entry: its name is the first default and its id is the clock time down
// to milliseconds, fields joined by underscores. No event file is created until events are saved.
TEST_F(MacroListTest, AddWritesTheListWithANameAndATimeIdentity) {
  MacroList list = Load();
  const MacroResult added = list.Add();
  ASSERT_TRUE(added.done());
  EXPECT_EQ(added.index, 0);
  EXPECT_EQ(added.name, "macro_1");
  EXPECT_EQ(ListOnDisk(folder.path()), (Entries{{"macro_1", "2024_03_05_14_07_09_042"}}));
  EXPECT_FALSE(std::filesystem::exists(EventPath(folder.path(), "2024_03_05_14_07_09_042")));
}

// The clock never moves here, so the second Add moves one millisecond on, from 042 to 043. The
// file named for 044 makes the third skip to 045. Ids in the list and files in the folder both
// count as taken.
TEST_F(MacroListTest, MacrosMadeInOneMillisecondGetTheirOwnFiles) {
  MacroList list = Load();
  ASSERT_TRUE(list.Add().done());
  ASSERT_TRUE(list.Add().done());
  // A file lying in the folder takes its time too.
  WriteBytes(EventPath(folder.path(), "2024_03_05_14_07_09_044"), "{}");
  ASSERT_TRUE(list.Add().done());
  EXPECT_EQ(ListOnDisk(folder.path()), (Entries{{"macro_1", "2024_03_05_14_07_09_042"},
                                                {"macro_2", "2024_03_05_14_07_09_043"},
                                                {"macro_3", "2024_03_05_14_07_09_045"}}));
}

// The lowest free default number is used first, so the deleted macro_2 is taken again. "MACRO_4"
// counts as taken because names compare without regard to case, so after 2 and 3 the next is 5.
TEST_F(MacroListTest, AFreedDefaultNumberIsUsedAgain) {
  WriteList(folder.path(), {{"macro_1", "a"}, {"macro_2", "b"}, {"MACRO_4", "c"}});
  MacroList list = Load();
  ASSERT_TRUE(list.Delete(1).done());
  EXPECT_EQ(list.Add().name, "macro_2");
  EXPECT_EQ(list.Add().name, "macro_3");
  EXPECT_EQ(list.Add().name, "macro_5");  // "MACRO_4" is macro_4 in other letters
}

// Fifty entries fill the list. Add and Import are both refused with kListFull, and a refused Add
// returns an empty name.
TEST_F(MacroListTest, FiftyMacrosTakeNoMore) {
  Entries entries;
  for (int i = 0; i < 50; ++i) entries.emplace_back("m" + std::to_string(i), "id" + std::to_string(i));
  WriteList(folder.path(), entries);
  const std::string before = ReadBytes(ListPath(folder.path()));
  WriteBytes(folder.path() / "source.mac", R"({"Events":[]})");

  MacroList list = Load();
  EXPECT_EQ(list.Add().outcome, MacroOutcome::kListFull);
  EXPECT_EQ(list.Import(folder.path() / "source.mac").outcome, MacroOutcome::kListFull);
  EXPECT_EQ(list.Add().name, "");
  EXPECT_EQ(ReadBytes(ListPath(folder.path())), before);
  // Only the list file and source.mac are in the folder, so the refused import copied nothing.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

struct RenameCase {
  const char* name;
  const char* newName;
  MacroOutcome outcome;
  // On success, stored is the name after trimming. On refusal it is the unchanged name "Jump".
  const char* stored;  // the name of macro 1 afterwards
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

// Derives from MacroListTest so each case gets its own folder and the fixed clock.
class RenameTest : public MacroListTest, public ::testing::WithParamInterface<RenameCase> {};

// Macro 1 is renamed next to "Reload". A refusal must return index -1 and leave the list file's
// bytes as they were. A success returns index 1 and the stored name.
TEST_P(RenameTest, RenamesOrRefusesAndLeavesTheFileAsItWas) {
  WriteList(folder.path(), {{"Reload", "a"}, {"Jump", "b"}});
  const std::string before = ReadBytes(ListPath(folder.path()));
  MacroList list = Load();
  const MacroResult result = list.Rename(1, GetParam().newName);
  EXPECT_EQ(result.outcome, GetParam().outcome);
  EXPECT_EQ(ListOnDisk(folder.path())[1].first, GetParam().stored);
  EXPECT_EQ(list.Names()[1], GetParam().stored);
  if (!result.done()) {
    EXPECT_EQ(result.index, -1);
    EXPECT_EQ(ReadBytes(ListPath(folder.path())), before);
  } else {
    EXPECT_EQ(result.index, 1);
    EXPECT_EQ(result.name, GetParam().stored);
  }
}

// Spaces and tabs at both ends are trimmed, and a name left empty is kBlankName. Names compare
// without regard to case, so "reload" clashes with the other macro. "JUMP" is refused as well,
// even though it is the macro's own name. Non-ASCII names are stored as given.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameTest,
    ::testing::Values(RenameCase{"NewName", "Crouch jump", MacroOutcome::kDone, "Crouch jump"},
                      RenameCase{"BlanksAtTheEndsDropped", "  Crouch \t", MacroOutcome::kDone, "Crouch"},
                      RenameCase{"Blank", " \t ", MacroOutcome::kBlankName, "Jump"},
                      RenameCase{"Empty", "", MacroOutcome::kBlankName, "Jump"},
                      RenameCase{"OwnNameInOtherCase", "JUMP", MacroOutcome::kNameTaken, "Jump"},
                      RenameCase{"OtherMacrosName", "reload", MacroOutcome::kNameTaken, "Jump"},
                      RenameCase{"Unicode", "Прыжок", MacroOutcome::kDone, "Прыжок"}),
    [](const ::testing::TestParamInfo<RenameCase>& p) { return std::string(p.param.name); });

// An index of -1 or one past the end is refused, and the file keeps its single entry.
TEST_F(MacroListTest, RenameWithoutASelectedMacroChangesNothing) {
  WriteList(folder.path(), {{"Reload", "a"}});
  MacroList list = Load();
  EXPECT_EQ(list.Rename(-1, "x").outcome, MacroOutcome::kNoSuchMacro);
  EXPECT_EQ(list.Rename(1, "x").outcome, MacroOutcome::kNoSuchMacro);
  EXPECT_EQ(ListOnDisk(folder.path()), (Entries{{"Reload", "a"}}));
}

// Deleting the middle entry removes only its own event file. The entries after it move up, so
// index 1 now leads to c's file.
TEST_F(MacroListTest, DeleteRemovesTheEntryAndItsEventFile) {
  WriteList(folder.path(), {{"A", "a"}, {"B", "b"}, {"C", "c"}});
  for (const char* id : {"a", "b", "c"}) WriteEvents(folder.path(), id, Keystrokes(1));
  MacroList list = Load();
  const MacroResult removed = list.Delete(1);
  ASSERT_TRUE(removed.done());
  EXPECT_EQ(removed.index, 1);
  EXPECT_EQ(ListOnDisk(folder.path()), (Entries{{"A", "a"}, {"C", "c"}}));
  EXPECT_FALSE(std::filesystem::exists(EventPath(folder.path(), "b")));
  EXPECT_TRUE(std::filesystem::exists(EventPath(folder.path(), "a")));
  EXPECT_TRUE(std::filesystem::exists(EventPath(folder.path(), "c")));
  EXPECT_EQ(list.EventFilePath(1), EventPath(folder.path(), "c"));
}

TEST_F(MacroListTest, DeleteWithoutASelectedMacroChangesNothing) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteEvents(folder.path(), "a", Keystrokes(1));
  MacroList list = Load();
  EXPECT_EQ(list.Delete(-1).outcome, MacroOutcome::kNoSuchMacro);
  EXPECT_EQ(list.Delete(1).outcome, MacroOutcome::kNoSuchMacro);
  EXPECT_EQ(ListOnDisk(folder.path()), (Entries{{"A", "a"}}));
  EXPECT_TRUE(std::filesystem::exists(EventPath(folder.path(), "a")));
}

// The list file stays, with MacroInfo as an empty array, and the status becomes kOk.
TEST_F(MacroListTest, ALastMacroDeletedLeavesAnEmptyList) {
  WriteList(folder.path(), {{"A", "a"}});
  MacroList list = Load();
  ASSERT_TRUE(list.Delete(0).done());
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.status(), MacroListStatus::kOk);
  const Json::Value document = profiles::ReadJson(ListPath(folder.path()));
  EXPECT_TRUE(document["MacroInfo"].isArray());
  EXPECT_EQ(document["MacroInfo"].size(), 0u);
}

// Events are given as {type, button, down, delay}. The event file takes its MacroName and Guid
// from the list entry, and reading it back gives the same events in the same order.
TEST_F(MacroListTest, SavedEventsCarryTheListsNameAndIdentity) {
  WriteList(folder.path(), {{"Reload", "a"}});
  MacroList list = Load();
  ASSERT_EQ(list.SaveEvents(0, std::vector<MacroEvent>{{10, 21, true, 40}, {10, 21, false, 0}}),
            MacroOutcome::kDone);
  const Json::Value document = profiles::ReadJson(EventPath(folder.path(), "a"));
  EXPECT_EQ(document["MacroName"].asString(), "Reload");
  EXPECT_EQ(document["Guid"].asString(), "a");
  EXPECT_EQ(document["Events"].size(), 2u);
  EXPECT_EQ(list.ReadEvents(0).events, (std::vector<MacroEvent>{{10, 21, true, 40}, {10, 21, false, 0}}));
}

// A top-level member and an entry member the list does not use must survive a rename and an add
// unchanged.
TEST_F(MacroListTest, MembersTheListDoesNotKnowAreKept) {
  WriteBytes(ListPath(folder.path()),
             R"({"Owner":"someone","MacroInfo":[{"MacroName":"A","Guid":"a","Colour":3}]})");
  MacroList list = Load();
  ASSERT_TRUE(list.Rename(0, "B").done());
  ASSERT_TRUE(list.Add().done());
  const Json::Value document = profiles::ReadJson(ListPath(folder.path()));
  EXPECT_EQ(document["Owner"].asString(), "someone");
  EXPECT_EQ(document["MacroInfo"][0]["Colour"].asInt(), 3);
  EXPECT_EQ(document["MacroInfo"][0]["MacroName"].asString(), "B");
}

// With the list file's place taken by a folder, every change fails with kNotWritten. The list in
// memory and the event file stay as they were.
TEST_F(MacroListTest, AFailedWriteChangesNothing) {
  WriteList(folder.path(), {{"A", "a"}});
  WriteEvents(folder.path(), "a", Keystrokes(1));
  MacroList list = Load();
  // The list file's place is taken by a folder: the write cannot replace it.
  std::filesystem::remove(ListPath(folder.path()));
  std::filesystem::create_directory(ListPath(folder.path()));
  std::filesystem::create_directory(ListPath(folder.path()) / "x");

  EXPECT_EQ(list.Delete(0).outcome, MacroOutcome::kNotWritten);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(EventPath(folder.path(), "a")));
  EXPECT_EQ(list.Add().outcome, MacroOutcome::kNotWritten);
  EXPECT_EQ(list.Rename(0, "B").outcome, MacroOutcome::kNotWritten);
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"A"}));
}

// An empty folder path gives kNoFolder, and nothing can be added, since there is no place to store
// it.
TEST(MacroListFolderTest, NoFolderReadsAndWritesNothing) {
  MacroList list = MacroList::Load({});
  EXPECT_EQ(list.status(), MacroListStatus::kNoFolder);
  EXPECT_FALSE(list.readable());
  EXPECT_EQ(list.Add().outcome, MacroOutcome::kNoStorage);
}

}  // namespace
}  // namespace tavlin::macros
