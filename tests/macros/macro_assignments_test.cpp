// Key assignments following the macro list: a deleted macro, a profile applied against the list.
#include "macros/macro_assignments.h"

#include <gtest/gtest.h>

#include <vector>

#include "macro_test_files.h"
#include "macros/macro_list.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::macros {
namespace {

using namespace testing;
using profiles::KeyListEntry;

// A key whose default is a plain key (type 0x20) with usage `usage`, currently (type, code, param).
KeyListEntry Key(uint16_t index, uint8_t type, uint8_t code, uint8_t param, uint8_t usage = 0x04) {
  // The default half repeats the key's index and holds type 0x20, code 0 and param usage. A key
  // reset to its default therefore reads Key(index, 0x20, 0, usage, usage).
  return {index, type, code, param, index, 0x20, 0x00, usage};
}

// Run (0x70) and repeat (0x71) records both count as macro references. The key using macro 1 takes
// its default, and the key using macro 2 shifts to 1 with its param kept. Macro 0 and plain keys
// stay as they were.
TEST(ForgetMacroTest, DeletingTheMiddleOfThreeMacros) {
  std::vector<KeyListEntry> keys = {Key(0, 0x70, 0, 1, 0x04), Key(1, 0x71, 1, 5, 0x05),
                                    Key(2, 0x70, 2, 3, 0x06), Key(3, 0x20, 0, 0x07, 0x07)};
  ASSERT_TRUE(ForgetMacro(keys, 1));
  EXPECT_EQ(keys[0], Key(0, 0x70, 0, 1, 0x04));        // macro 0 unchanged
  EXPECT_EQ(keys[1], Key(1, 0x20, 0x00, 0x05, 0x05));  // its default back
  EXPECT_EQ(keys[2], Key(2, 0x70, 1, 3, 0x06));        // macro 2 is now macro 1
  EXPECT_EQ(keys[3], Key(3, 0x20, 0, 0x07, 0x07));
}

// ForgetMacro returns false and changes nothing when no key references the index, and -1 is one
// such index.
TEST(ForgetMacroTest, NothingToChangeIsSaid) {
  std::vector<KeyListEntry> keys = {Key(0, 0x70, 0, 1), Key(1, 0x20, 3, 0)};
  EXPECT_FALSE(ForgetMacro(keys, 1));
  EXPECT_FALSE(ForgetMacro(keys, -1));  // no macro selected
  EXPECT_EQ(keys[0], Key(0, 0x70, 0, 1));
}

TEST(UsesMacroTest, OnlyMacroAssignmentsCount) {
  // Code 2 on a type-0x20 key is not a macro reference; only codes of macro-type records are
  // checked.
  const std::vector<KeyListEntry> keys = {Key(0, 0x20, 2, 0), Key(1, 0x71, 4, 0)};
  EXPECT_FALSE(UsesMacro(keys, 2));
  EXPECT_TRUE(UsesMacro(keys, 4));
}

struct RepairCase {
  const char* name;
  std::size_t macroCount;
  std::vector<KeyListEntry> before;
  std::vector<KeyListEntry> after;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairTest : public ::testing::TestWithParam<RepairCase> {};

// The result must be true exactly when some key changed, so AllPresent expects false.
TEST_P(RepairTest, KeysOfMissingMacrosGetTheirDefault) {
  std::vector<KeyListEntry> keys = GetParam().before;
  EXPECT_EQ(RepairMacroAssignments(keys, GetParam().macroCount), GetParam().before != GetParam().after);
  EXPECT_EQ(keys, GetParam().after);
}

// Indices must be below the count. Index 7 with seven macros resets its key. With no macros every
// macro key resets, while the type-0x10 key is left alone.
INSTANTIATE_TEST_SUITE_P(
    Lists, RepairTest,
    ::testing::Values(RepairCase{"AllPresent",
                                 3,
                                 {Key(0, 0x70, 2, 0), Key(1, 0x71, 0, 9)},
                                 {Key(0, 0x70, 2, 0), Key(1, 0x71, 0, 9)}},
                      RepairCase{
                          "IndexEqualToCount", 7, {Key(0, 0x70, 7, 0, 0x2C)}, {Key(0, 0x20, 0, 0x2C, 0x2C)}},
                      RepairCase{"NoMacros",
                                 0,
                                 {Key(0, 0x71, 0, 2, 0x29), Key(1, 0x10, 1, 0)},
                                 {Key(0, 0x20, 0, 0x29, 0x29), Key(1, 0x10, 1, 0)}}),
    [](const ::testing::TestParamInfo<RepairCase>& p) { return std::string(p.param.name); });

// A list that fails to load repairs nothing, rather than being read as empty, which as NoMacros
// shows would reset every macro key.
TEST(RepairFromListTest, AnUnreadableListRepairsNothing) {
  TempFolder folder;
  WriteBytes(ListPath(folder.path()), "{ broken");
  std::vector<KeyListEntry> keys = {Key(0, 0x70, 3, 0)};
  EXPECT_FALSE(RepairMacroAssignments(keys, MacroList::Load(folder.path())));
  EXPECT_EQ(keys[0], Key(0, 0x70, 3, 0));
}

// Two listed macros make 0 and 1 the valid indices, so only the key pointing at macro 2 takes its
// default.
TEST(RepairFromListTest, AReadableListRepairsAgainstItsSize) {
  TempFolder folder;
  WriteList(folder.path(), {{"A", "a"}, {"B", "b"}});
  std::vector<KeyListEntry> keys = {Key(0, 0x70, 1, 0), Key(1, 0x70, 2, 0, 0x09)};
  EXPECT_TRUE(RepairMacroAssignments(keys, MacroList::Load(folder.path())));
  EXPECT_EQ(keys, (std::vector<KeyListEntry>{Key(0, 0x70, 1, 0), Key(1, 0x20, 0, 0x09, 0x09)}));
}

// A profile file whose key list holds these packed (assignment, default) pairs.
void WriteProfile(const std::filesystem::path& path, const std::vector<std::pair<int, int>>& keys) {
  Json::Value list(Json::arrayValue);
  for (const auto& [assignment, fallback] : keys) {
    Json::Value key(Json::objectValue);
    key["Assignment"] = assignment;
    key["DefaultAssignment"] = fallback;
    list.append(key);
  }
  Json::Value device(Json::objectValue);
  device["KeyList"] = list;
  Json::Value file(Json::objectValue);
  file["profilename"] = "Other";
  file["Device"].append(device);
  profiles::WriteJson(path, file);
}

std::vector<int> AssignmentsOnDisk(const std::filesystem::path& path) {
  const Json::Value file = profiles::ReadJson(path);
  std::vector<int> assignments;
  // Reads only the first device's list, which is the one WriteProfile writes.
  for (const Json::Value& key : file["Device"][0]["KeyList"])
    assignments.push_back(key["Assignment"].asInt());
  return assignments;
}

// Forgetting macro 1 on disk: 0x700100 falls back to its default 0x200004, and 0x710205 becomes
// 0x710105 with repeat 5 kept. 0x700003 refers to macro 0 and stays.
TEST(ForgetMacroInOtherProfileTest, TheProfileFileFollowsTheDeletion) {
  TempFolder folder;
  const auto path = folder.path() / "2024_01_01_00_00_00_000.Json";
  WriteProfile(path, {{0x700100, 0x200004}, {0x710205, 0x200005}, {0x700003, 0x200006}});
  profiles::CBasicProfiledata data;
  ASSERT_TRUE(ForgetMacroInOtherProfile(data, path, 1));
  EXPECT_EQ(AssignmentsOnDisk(path), (std::vector<int>{0x200004, 0x710105, 0x700003}));
}

// No key in the file uses macro 3, so the call reports false and leaves both the bytes and the
// modification time as they were.
TEST(ForgetMacroInOtherProfileTest, AnUntouchedProfileIsNotWritten) {
  TempFolder folder;
  const auto path = folder.path() / "p.Json";
  WriteProfile(path, {{0x700000, 0x200004}});
  const std::string before = ReadBytes(path);
  const auto written = std::filesystem::last_write_time(path);
  profiles::CBasicProfiledata data;
  EXPECT_FALSE(ForgetMacroInOtherProfile(data, path, 3));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// A file that does not parse is reported as unchanged and keeps its bytes.
TEST(ForgetMacroInOtherProfileTest, AProfileThatCannotBeReadIsLeftAlone) {
  TempFolder folder;
  const auto path = folder.path() / "p.Json";
  WriteBytes(path, "{ not a profile");
  profiles::CBasicProfiledata data;
  EXPECT_FALSE(ForgetMacroInOtherProfile(data, path, 0));
  EXPECT_EQ(ReadBytes(path), "{ not a profile");
}

// With one listed macro, 0x710103 points at macro 1 and takes its default 0x200005. The repair
// changes only data, and Save is what puts it on disk.
TEST(RepairProfileTest, TheRepairedListIsWhatTheProfileSaves) {
  TempFolder folder;
  WriteList(folder.path(), {{"A", "a"}});
  const auto path = folder.path() / "p.Json";
  WriteProfile(path, {{0x700000, 0x200004}, {0x710103, 0x200005}});
  profiles::CBasicProfiledata data;
  data.SetProfilePath(path);
  data.Load(path);
  ASSERT_TRUE(RepairProfileMacroAssignments(data, MacroList::Load(folder.path())));
  ASSERT_TRUE(data.Save());
  EXPECT_EQ(AssignmentsOnDisk(path), (std::vector<int>{0x700000, 0x200005}));
}

// A list that fails to load leaves data untouched, so saving still writes the reference to macro
// 1.
TEST(RepairProfileTest, AnUnreadableListLeavesTheProfileAsItIs) {
  TempFolder folder;
  WriteBytes(ListPath(folder.path()), "[");
  const auto path = folder.path() / "p.Json";
  WriteProfile(path, {{0x710103, 0x200005}});
  profiles::CBasicProfiledata data;
  data.SetProfilePath(path);
  data.Load(path);
  EXPECT_FALSE(RepairProfileMacroAssignments(data, MacroList::Load(folder.path())));
  ASSERT_TRUE(data.Save());
  EXPECT_EQ(AssignmentsOnDisk(path), (std::vector<int>{0x710103}));
}

}  // namespace
}  // namespace tavlin::macros
