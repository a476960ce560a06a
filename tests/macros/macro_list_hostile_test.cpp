// List files this program did not write: damaged, hostile or huge. They read as the defaults with a
// clear status, never lead a path outside the product folder, and are never lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro_test_files.h"
#include "macros/macro_list.h"

namespace tavlin::macros {
namespace {

using namespace testing;

// Builds a list file with count entries named m0, m1, ... and ids g0, g1, .... A comma goes before
// every entry but the first, so the JSON stays valid for any count.
std::string ManyEntries(int count) {
  std::string text = R"({"MacroInfo":[)";
  for (int i = 0; i < count; ++i)
    text += std::string(i ? "," : "") + R"({"MacroName":"m)" + std::to_string(i) + R"(","Guid":"g)" +
            std::to_string(i) + "\"}";
  return text + "]}";
}

struct ListCase {
  const char* name;
  std::string bytes;
  MacroListStatus status;
  // The expected usable flags, one per loaded entry in file order.
  std::vector<bool> usable;  // per entry
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Each case gets its own temporary folder, so list files never carry over between cases.
class HostileListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  TempFolder folder;
};

// Loading must report the status, flag each entry, and give each usable entry an event path
// directly in the folder. It gives an empty path for an unusable one and never rewrites the file
// it read.
TEST_P(HostileListTest, ReadsWithAClearStatusAndLeavesTheFileAlone) {
  WriteBytes(ListPath(folder.path()), GetParam().bytes);
  const MacroList list = MacroList::Load(folder.path());
  EXPECT_EQ(list.status(), GetParam().status);
  std::vector<bool> usable;
  for (const MacroEntry& entry : list.entries()) usable.push_back(entry.usable);
  EXPECT_EQ(usable, GetParam().usable);
  // The index is an int because EventFilePath takes one, and size() is cast to match.
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const std::filesystem::path path = list.EventFilePath(i);
    if (list.entries()[static_cast<size_t>(i)].usable) {
      // An id is usable only if it resolves to a file directly inside the product folder.
      EXPECT_EQ(path.parent_path(), folder.path());
    } else {
      EXPECT_TRUE(path.empty());
    }
  }
  EXPECT_EQ(ReadBytes(ListPath(folder.path())), GetParam().bytes);
}

// An empty file reads like a missing one, and an object without MacroInfo is a good but empty
// list. Fifty-one entries load, all usable, with kOverLimit, while three hundred make the whole
// file unreadable. 50000 nested brackets must also end as unreadable. An id containing a path part
// or a separator, or an empty id, is unusable. Entries of the wrong type, or with fields of the
// wrong type, are unusable as well. Of two entries with the same id, only the first keeps it.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileListTest,
    ::testing::Values(
        ListCase{"Good", R"({"MacroInfo":[{"MacroName":"A","Guid":"a"}]})", MacroListStatus::kOk, {true}},
        ListCase{"Empty", "", MacroListStatus::kMissing, {}},
        ListCase{"NotJson", "MacroInfo = a", MacroListStatus::kUnreadable, {}},
        ListCase{"TopLevelArray", R"([{"MacroName":"A","Guid":"a"}])", MacroListStatus::kUnreadable, {}},
        ListCase{"MacroInfoAnObject", R"({"MacroInfo":{"MacroName":"A"}})", MacroListStatus::kUnreadable, {}},
        ListCase{"NoMacroInfo", R"({"Other":1})", MacroListStatus::kOk, {}},
        ListCase{"HugeCount", ManyEntries(300), MacroListStatus::kUnreadable, {}},
        ListCase{"OverTheLimit", ManyEntries(51), MacroListStatus::kOverLimit, std::vector<bool>(51, true)},
        ListCase{"DeepNesting",
                 std::string(50000, '[') + std::string(50000, ']'),
                 MacroListStatus::kUnreadable,
                 {}},
        ListCase{
            "IdsThatAreNoPlainFileNames",
            R"({"MacroInfo":[{"MacroName":"A","Guid":"../../escape"},{"MacroName":"B","Guid":"/etc/passwd"},)"
            R"({"MacroName":"C","Guid":".."},{"MacroName":"D","Guid":"a\\b"},{"MacroName":"E","Guid":""},)"
            R"({"MacroName":"F","Guid":"ok"}]})",
            MacroListStatus::kDamaged,
            {false, false, false, false, false, true}},
        ListCase{"WrongTypes",
                 R"({"MacroInfo":[7,{"MacroName":3,"Guid":"a"},{"MacroName":"B","Guid":12},null,)"
                 R"({"MacroName":"C","Guid":"c"}]})",
                 MacroListStatus::kDamaged,
                 {false, false, false, false, true}},
        ListCase{"SameIdTwice",
                 R"({"MacroInfo":[{"MacroName":"A","Guid":"x"},{"MacroName":"B","Guid":"x"}]})",
                 MacroListStatus::kDamaged,
                 {true, false}}),
    [](const ::testing::TestParamInfo<ListCase>& p) { return std::string(p.param.name); });

TEST(HostileListFileTest, AListFileAboveTheBoundIsNotRead) {
  TempFolder folder;
  // Valid JSON padded to more than 2 << 20 bytes is refused for its size before its content
  // matters.
  WriteBytes(ListPath(folder.path()), R"({"MacroInfo":[],"pad":")" + std::string(2u << 20, 'x') + "\"}");
  EXPECT_EQ(MacroList::Load(folder.path()).status(), MacroListStatus::kUnreadable);
}

// An unusable entry keeps its place, so the index of every later entry still names the same macro.
TEST(HostileListFileTest, DamagedEntriesKeepTheirPlacesSoKeysStillFindTheOthers) {
  TempFolder folder;
  WriteBytes(ListPath(folder.path()),
             R"({"MacroInfo":[{"MacroName":"A","Guid":"../x"},{"MacroName":"B","Guid":"b"}]})");
  const MacroList list = MacroList::Load(folder.path());
  // The names of unusable entries are still listed.
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list.EventFilePath(1), EventPath(folder.path(), "b"));
}

// The list sits in a subfolder, and its only entry names a file one level up through "..".
TEST(HostileListFileTest, AHostileIdIsNeverReadWrittenOrDeleted) {
  TempFolder folder;
  const auto product = folder.path() / "keyboard";
  std::filesystem::create_directory(product);
  WriteEvents(folder.path(), "victim", Keystrokes(1));
  const std::string victim = ReadBytes(EventPath(folder.path(), "victim"));
  WriteBytes(ListPath(product), R"({"MacroInfo":[{"MacroName":"A","Guid":"../victim"}]})");

  MacroList list = MacroList::Load(product);
  // Reading treats the entry as having no event file. Saving and exporting are refused with
  // kUnusableMacro.
  EXPECT_EQ(list.ReadEvents(0).status, EventsStatus::kNoEventFile);
  EXPECT_TRUE(list.ReadEvents(0).events.empty());
  EXPECT_EQ(list.SaveEvents(0, std::vector<MacroEvent>{}), MacroOutcome::kUnusableMacro);
  EXPECT_EQ(list.Export(0, folder.path() / "out.mac").outcome, MacroOutcome::kUnusableMacro);
  // Deleting the entry succeeds but leaves the outside file's bytes as they were, and the refused
  // export created nothing.
  ASSERT_TRUE(list.Delete(0).done());
  EXPECT_EQ(ReadBytes(EventPath(folder.path(), "victim")), victim);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.mac"));
}

// Both entries name "x", and only the first holds it, as the duplicate case in the table shows.
TEST(HostileListFileTest, DeletingOneOfTwoEntriesWithTheSameIdKeepsTheirFile) {
  TempFolder folder;
  WriteBytes(ListPath(folder.path()),
             R"({"MacroInfo":[{"MacroName":"A","Guid":"x"},{"MacroName":"B","Guid":"x"}]})");
  WriteEvents(folder.path(), "x", Keystrokes(1));
  MacroList list = MacroList::Load(folder.path());
  // The file stays because the second entry still names it.
  ASSERT_TRUE(list.Delete(0).done());
  EXPECT_TRUE(std::filesystem::exists(EventPath(folder.path(), "x")));
  // The remaining entry now owns the file.
  EXPECT_EQ(list.status(), MacroListStatus::kOk);
  // Keystrokes(1) wrote two events, and the remaining entry, now at index 0, reads them.
  EXPECT_EQ(list.ReadEvents(0).events.size(), 2u);
}

TEST(HostileListFileTest, AnUnreadableListIsKeptBesideBeforeTheFirstChange) {
  TempFolder folder;
  // Truncated JSON, so the list is unreadable and loads with no entries.
  const std::string garbage = "{\"MacroInfo\": [ {\"MacroName\": \"Lost?\"";
  WriteBytes(ListPath(folder.path()), garbage);
  MacroList list = MacroList::Load(folder.path());
  EXPECT_EQ(list.size(), 0u);
  EXPECT_FALSE(list.readable());
  // The first change keeps the old bytes beside the list before writing a new list with the one
  // added entry. The status is then kOk.
  ASSERT_TRUE(list.Add().done());
  EXPECT_EQ(ReadBytes(folder.path() / "macro.config.unreadable"), garbage);
  EXPECT_EQ(ListOnDisk(folder.path()).size(), 1u);
  EXPECT_EQ(list.status(), MacroListStatus::kOk);
}

// When the old bytes cannot be kept, Add fails with kNoStorage and the unreadable list file stays
// as it was.
TEST(HostileListFileTest, AnUnreadableListWhoseBytesCannotBeKeptIsNotReplaced) {
  TempFolder folder;
  const std::string garbage = "not a list";
  WriteBytes(ListPath(folder.path()), garbage);
  // Every name the copy could take is taken by other bytes.
  WriteBytes(folder.path() / "macro.config.unreadable", "older 1");
  for (int copy = 2; copy <= 100; ++copy)
    WriteBytes(folder.path() / ("macro.config.unreadable." + std::to_string(copy)), "older");
  MacroList list = MacroList::Load(folder.path());
  EXPECT_EQ(list.Add().outcome, MacroOutcome::kNoStorage);
  EXPECT_EQ(ReadBytes(ListPath(folder.path())), garbage);
}

// A loaded list over the limit keeps all 51 entries. Add is refused with kListFull, but a rename
// still writes all 51 back.
TEST(HostileListFileTest, TheLimitCountsWhenAdding) {
  TempFolder folder;
  WriteBytes(ListPath(folder.path()), ManyEntries(51));
  MacroList list = MacroList::Load(folder.path());
  EXPECT_EQ(list.size(), 51u);
  EXPECT_EQ(list.Add().outcome, MacroOutcome::kListFull);
  ASSERT_TRUE(list.Rename(50, "last").done());
  EXPECT_EQ(ListOnDisk(folder.path()).size(), 51u);
}

}  // namespace
}  // namespace tavlin::macros
