// "KeyList": assignment triples packed as type << 16 | code << 8 | parameter.
#include <gtest/gtest.h>

#include "profile_test_files.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {
namespace {

using testing::ScratchFolder;
using testing::WriteProfile;

// Writes the given device members as a profile file and loads it into a plain CBasicProfiledata.
class ProfileKeyListTest : public ::testing::Test {
 protected:
  void Load(const std::string& deviceJson) {
    WriteProfile(profilePath, deviceJson);
    data.SetProfilePath(profilePath);
    data.Load(profilePath);
  }

  ScratchFolder folder;
  std::filesystem::path profilePath = folder / "profile.Json";
  CBasicProfiledata data;
};

// The expected entry lists key index, type, code, parameter, default key index, then the default's
// type, code and parameter.
struct KeyElementCase {
  const char* name;
  const char* elementJson;
  KeyListEntry expected;  // key index 0
};

// Lets gtest print the case's name rather than its raw bytes.
void PrintTo(const KeyElementCase& c, std::ostream* os) { *os << c.name; }

class KeyListElementTest : public ProfileKeyListTest, public ::testing::WithParamInterface<KeyElementCase> {};

// A one-element list, so the entry is key 0.
TEST_P(KeyListElementTest, SplitsBothTriples) {
  Load(std::string(R"({"KeyList":[)") + GetParam().elementJson + "]}");
  const std::vector<KeyListEntry> list = data.GetKeyList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], GetParam().expected);
}

// 7340291 is 0x700103, giving type 0x70, code 0x01 and parameter 0x03; 1048832 is 0x100100.
// 2097193 is 0x200029. 4278190081 is 0xFF000001: the bits above 24 are dropped, leaving parameter
// 1. A default of -1 gives 0xFF in each field. Text, arrays and non-object elements read as all
// zeros.
INSTANTIATE_TEST_SUITE_P(
    Elements, KeyListElementTest,
    ::testing::Values(
        KeyElementCase{"MacroOverMouseButton",
                       R"({"Assignment":7340291,"DefaultAssignment":1048832})",
                       {0, 0x70, 0x01, 0x03, 0, 0x10, 0x01, 0x00}},
        KeyElementCase{"NoDefaultAssignment", R"({"Assignment":2097193})", {0, 0x20, 0x00, 0x29, 0, 0, 0, 0}},
        KeyElementCase{"BitsAbove24Ignored",
                       R"({"Assignment":4278190081,"DefaultAssignment":-1})",
                       {0, 0x00, 0x00, 0x01, 0, 0xFF, 0xFF, 0xFF}},
        KeyElementCase{"WrongTypes", R"({"Assignment":"2097193","DefaultAssignment":[1]})", {}},
        KeyElementCase{"ElementNotAnObject", R"(12)", {}}),
    [](const ::testing::TestParamInfo<KeyElementCase>& p) { return std::string(p.param.name); });

// Both key indices are the element's position, and Assignment 1, 2, 3 lands in the parameter byte.
TEST_F(ProfileKeyListTest, KeyIndexIsThePosition) {
  Load(R"({"KeyList":[{"Assignment":1},{"Assignment":2},{"Assignment":3}]})");
  const std::vector<KeyListEntry> list = data.GetKeyList();
  ASSERT_EQ(list.size(), 3u);
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list[i].keyIndex, i);
    EXPECT_EQ(list[i].defaultKeyIndex, i);
    EXPECT_EQ(list[i].param, i + 1);
  }
}

// Only Assignment is written. Element 0 keeps its DefaultAssignment 0x100100 even though
// defaultType was changed. The non-object element 1 gains an Assignment of 0x140000 and no
// default. The appended entry becomes element 2, and reading back shows the untouched defaults.
TEST_F(ProfileKeyListTest, SetWritesAssignmentOnlyAndKeepsDefaults) {
  Load(R"({"KeyList":[{"Assignment":1048832,"DefaultAssignment":1048832},7]})");
  std::vector<KeyListEntry> list = data.GetKeyList();
  list[0].type = 0x70;
  list[0].code = 0x02;
  list[0].param = 0x01;
  list[0].defaultType = 0x00;  // never written
  list[1].type = 0x14;
  list.push_back(KeyListEntry{.type = 0x30, .code = 0xCD, .param = 0x00});

  data.SetKeyList(list);
  data.Save();

  const Json::Value saved = ReadJson(profilePath)["Device"][0]["KeyList"];
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0]["Assignment"], 0x700201);
  EXPECT_EQ(saved[0]["DefaultAssignment"], 0x100100);
  EXPECT_EQ(saved[1]["Assignment"], 0x140000);
  EXPECT_FALSE(saved[1].isMember("DefaultAssignment"));
  EXPECT_EQ(saved[2]["Assignment"], 0x30CD00);
  EXPECT_EQ(data.GetKeyList(), (std::vector<KeyListEntry>{
                                   {0, 0x70, 0x02, 0x01, 0, 0x10, 0x01, 0x00},
                                   {1, 0x14, 0x00, 0x00, 1, 0, 0, 0},
                                   {2, 0x30, 0xCD, 0x00, 2, 0, 0, 0},
                               }));
}

// A KeyList that is text reads as empty, and setting replaces it with an array of assignments.
TEST_F(ProfileKeyListTest, MissingKeyListIsEmptyAndSetCreatesIt) {
  Load(R"({"KeyList":"none"})");
  EXPECT_TRUE(data.GetKeyList().empty());

  data.SetKeyList({KeyListEntry{.type = 0x10, .code = 0x04}});
  EXPECT_EQ(data.GetDocument()["KeyList"][0]["Assignment"], 0x100400);
}

}  // namespace
}  // namespace tavlin::profiles
