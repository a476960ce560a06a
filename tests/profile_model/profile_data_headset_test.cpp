// Headset members: the system record, built-in and user equaliser presets.
#include <gtest/gtest.h>

#include "products/headset/headset_profile_data.h"
#include "profile_test_files.h"

namespace tavlin::profiles {
namespace {

using testing::Parse;
using testing::ScratchFolder;
using testing::WriteProfile;

// Each test writes a profile with the given device members and loads it into a CVi6533Profiledata.
class HeadsetProfileTest : public testing::ProfileFileTest<CVi6533Profiledata> {};

// Ten band objects with values first to first+9, e.g. Bands(700) holds 700 to 709.
std::string Bands(int first) {
  std::string json = "[";
  for (int b = 0; b < 10; ++b)
    json += (b ? "," : "") + std::string(R"({"value":)") + std::to_string(first + b) + "}";
  return json + "]";
}

// The integer counterpart of Bands, for comparing what a getter returns.
std::vector<int> Values(int first) {
  std::vector<int> values;
  for (int b = 0; b < 10; ++b) values.push_back(first + b);
  return values;
}

// Preset n holds the bands n*100 .. n*100+9, so the band values tell which preset was read.
std::string ThirteenPresets() {
  std::string json = R"({"EQHzValueInfo":[)";
  for (int n = 0; n <= 12; ++n) json += (n ? "," : "") + Bands(n * 100);
  return json + "]}";
}

// Types 1 to 12 read the preset of the same index. Types 0, 14 and -3 all read preset 1, type 13
// reads nothing, and preset 0 is never read.
TEST_F(HeadsetProfileTest, EqualiserTypeAddressesItsPreset) {
  struct Case {
    int eqType;
    std::vector<int> expected;
  };
  const Case cases[] = {{0, Values(100)}, {1, Values(100)},  {7, Values(700)}, {12, Values(1200)},
                        {13, {}},         {14, Values(100)}, {-3, Values(100)}};
  for (const Case& c : cases) {
    // Reloaded for every case so nothing a previous read wrote back carries over.
    Load(ThirteenPresets());
    EXPECT_EQ(data.GetPresetBands(c.eqType), c.expected) << "type " << c.eqType;
  }
}

// The whole document is compared, so writing type 0 or 14 changes preset 1 only, type 5 changes
// preset 5, and type 13 leaves the document as loaded.
TEST_F(HeadsetProfileTest, WritingTypesZeroAndFourteenWritesPresetOneAndThirteenNothing) {
  struct Case {
    int eqType;
    int writtenPreset;  // -1: nothing is written
  };
  for (const Case& c : {Case{0, 1}, Case{14, 1}, Case{5, 5}, Case{13, -1}}) {
    Load(ThirteenPresets());
    const Json::Value before = data.GetDocument();
    data.SetPresetBands(c.eqType, Values(-5));
    Json::Value expected = before;
    if (c.writtenPreset >= 0) expected["EQHzValueInfo"][c.writtenPreset] = Parse(Bands(-5));
    EXPECT_EQ(data.GetDocument(), expected) << "type " << c.eqType;
  }
}

// Reading preset 4 of a two-entry array grows the array to five and fills preset 4 with ten zero
// bands. In preset 1 the text and null bands read as 0 and the preset is padded to ten, and the
// padded values are written into the document too.
TEST_F(HeadsetProfileTest, ReadingAPresetThatDoesNotExistCreatesTenZeroBands) {
  Load(R"({"EQHzValueInfo":[[],[{"value":3},{"value":"x"},null]]})");

  EXPECT_EQ(data.GetPresetBands(4), std::vector<int>(10, 0));
  EXPECT_EQ(data.GetPresetBands(1), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  const Json::Value presets = Saved()["EQHzValueInfo"];
  ASSERT_EQ(presets.size(), 5u);
  EXPECT_EQ(presets[4], Parse(R"([{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},
                                   {"value":0},{"value":0},{"value":0},{"value":0},{"value":0}])"));
  EXPECT_EQ(presets[1][0]["value"], 3);
  EXPECT_EQ(presets[1][1]["value"], 0);
  EXPECT_EQ(presets[1].size(), 10u);
}

// A preset container that is an object is replaced by an array before any band is read.
TEST_F(HeadsetProfileTest, PresetContainerOfTheWrongTypeReadsAsZeros) {
  Load(R"({"EQHzValueInfo":{"1":5}})");
  EXPECT_EQ(data.GetPresetBands(1), std::vector<int>(10, 0));
  EXPECT_TRUE(data.GetDocument()["EQHzValueInfo"].isArray());
}

// The record holds, in order: MagicEnable, MagicType, EqType, CustomEqSeletIndex, MicInSelect,
// MicInValue, MicMoniterSelect, MicMoniterValue. A SystemSetStages that is not an object reads as
// the default record.
TEST_F(HeadsetProfileTest, SystemRecord) {
  Load(R"({"SystemSetStages":{"MagicEnable":1,"MagicType":3,"EqType":13,"CustomEqSeletIndex":2,
           "MicInSelect":1,"MicInValue":57,"MicMoniterSelect":0,"MicMoniterValue":40}})");
  EXPECT_EQ(data.GetHeadsetSystem(), (HeadsetSystemRecord{1, 3, 13, 2, 1, 57, 0, 40}));

  data.SetHeadsetSystem(HeadsetSystemRecord{0, 1, 5, 0, 0, 0, 1, 100});
  EXPECT_EQ(Saved()["SystemSetStages"], Parse(R"({"MagicEnable":0,"MagicType":1,"EqType":5,
      "CustomEqSeletIndex":0,"MicInSelect":0,"MicInValue":0,"MicMoniterSelect":1,"MicMoniterValue":100})"));

  Load(R"({"SystemSetStages":7})");
  EXPECT_EQ(data.GetHeadsetSystem(), HeadsetSystemRecord{});
}

// Removing index 1 shifts the later preset down, so "Über" and its bands 20 to 29 move to index
// 0's neighbour at 1, and both the name list and the band list shrink to two.
TEST_F(HeadsetProfileTest, UserPresetsKeepNamesAndBandsTogether) {
  Load(R"({})");
  data.SetUserPresetNames({"Bass", "Voice", "Über"});
  for (int i = 0; i < 3; ++i) data.SetUserPresetBands(i, Values(i * 10));

  data.RemoveUserPreset(1);

  EXPECT_EQ(data.GetUserPresetNames(), (std::vector<std::string>{"Bass", "Über"}));
  EXPECT_EQ(data.GetUserPresetBands(0), Values(0));
  EXPECT_EQ(data.GetUserPresetBands(1), Values(20));
  const Json::Value saved = Saved();
  EXPECT_EQ(saved["CustomEQNameInfo"], Parse(R"([{"Name":"Bass"},{"Name":"Über"}])"));
  EXPECT_EQ(saved["CustomEQHzValueInfo"].size(), 2u);
}

// For -1, 20 and 2000000000, reads return ten zeros, and writes and removes leave the document
// exactly as loaded.
TEST_F(HeadsetProfileTest, UserPresetIndexOutsideTheTwentyReadsZerosAndWritesNothing) {
  Load(R"({"CustomEQHzValueInfo":[]})");
  const Json::Value before = data.GetDocument();
  for (int index : {-1, 20, 2000000000}) {
    EXPECT_EQ(data.GetUserPresetBands(index), std::vector<int>(10, 0)) << index;
    data.SetUserPresetBands(index, Values(1));
    data.RemoveUserPreset(index);
  }
  EXPECT_EQ(data.GetDocument(), before);
}

// A name that is not text reads as an empty string but keeps its position. A name container that
// is not an array gives no names.
TEST_F(HeadsetProfileTest, UserPresetNamesOfTheWrongTypeKeepTheirPlace) {
  Load(R"({"CustomEQNameInfo":[{"Name":"a"},{"Name":3},null,{"Name":"d"}]})");
  EXPECT_EQ(data.GetUserPresetNames(), (std::vector<std::string>{"a", "", "", "d"}));
  Load(R"({"CustomEQNameInfo":"a"})");
  EXPECT_TRUE(data.GetUserPresetNames().empty());
}

// Only the first ten values are stored, so the eleventh (99) is dropped.
TEST_F(HeadsetProfileTest, OnlyTheFirstTenBandsAreWritten) {
  Load(R"({})");
  std::vector<int> eleven = Values(1);
  eleven.push_back(99);
  data.SetUserPresetBands(0, eleven);
  EXPECT_EQ(data.GetUserPresetBands(0), Values(1));
}

}  // namespace
}  // namespace tavlin::profiles
