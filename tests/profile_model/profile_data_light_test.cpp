// Lighting members: the light record, the audio light record, the per-light list and the
// recorded effect a light configuration names.
#include <gtest/gtest.h>

#include "profile_test_files.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteProfile;
using testing::WriteText;

// Each test writes a profile with the given device members and loads it into a CBasicProfiledata.
class ProfileLightTest : public testing::ProfileFileTest<CBasicProfiledata> {};

// One LightInfo read case: its name, the member's JSON and the record expected from it.
struct LightInfoCase {
  const char* name;
  const char* lightInfoJson;
  LightInfoRecord expected;
};

// Lets gtest print the case's name rather than the record.
void PrintTo(const LightInfoCase& c, std::ostream* os) { *os << c.name; }

class LightInfoReadTest : public ProfileLightTest, public ::testing::WithParamInterface<LightInfoCase> {};

TEST_P(LightInfoReadTest, ReadsEachMemberIntoItsByte) {
  Load(std::string(R"({"LightInfo":)") + GetParam().lightInfoJson + "}");
  EXPECT_EQ(data.GetLightInfo(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Members, LightInfoReadTest,
    ::testing::Values(
        LightInfoCase{
            "AllMembers",
            R"({"SelectItem":5,"Light":3,"Speed":2,"Fx":1,"MultiColor":1,"Red":10,"Green":20,"Blue":30,
                          "ZZCCLedMode":4,"CustomGroup":2,"OldLedmode":7})",
            {5, 3, 2, 1, 1, 10, 20, 30, {}, 4, 2, 7}},
        LightInfoCase{"MultiColorTwoIsOne", R"({"MultiColor":2})", {.multiColor = 1}},
        LightInfoCase{"MultiColorTrueIsOne", R"({"MultiColor":true})", {.multiColor = 1}},
        LightInfoCase{"TruncatedToEightBits",
                      R"({"SelectItem":257,"Red":-1,"Green":511})",
                      {.mode = 1, .red = 255, .green = 255}},
        LightInfoCase{"RealsTruncated", R"({"Light":3.9})", {.brightness = 3}},
        LightInfoCase{"WrongTypesReadAsZero",
                      R"({"SelectItem":"5","Light":[1],"Speed":{"a":1},"MultiColor":"yes","Red":null})",
                      {}},
        LightInfoCase{
            "HugeNumbersDoNotThrow", R"({"SelectItem":1e300,"Red":18446744073709551615})", {.red = 255}},
        LightInfoCase{"LightInfoNotAnObject", R"([1,2,3])", {}}),
    [](const ::testing::TestParamInfo<LightInfoCase>& p) { return std::string(p.param.name); });

// MultiColor 2 reads as 1, so writing the record back stores 1. The stored object has eleven
// members.
TEST_F(ProfileLightTest, MultiColorReadAsOneIsWrittenBackAsOne) {
  Load(R"({"LightInfo":{"MultiColor":2,"Red":9}})");
  data.SetLightInfo(data.GetLightInfo());

  const Json::Value saved = Saved()["LightInfo"];
  EXPECT_EQ(saved["MultiColor"], 1);
  EXPECT_EQ(saved["Red"], 9);
  EXPECT_EQ(saved.size(), 11u);  // the three spare bytes never reach the file
}

// A record set before loading must not leak into a profile without LightInfo.
TEST_F(ProfileLightTest, MissingLightInfoGivesTheZeroFallbackEvenAfterAnEarlierRecord) {
  data.SetLightInfo(LightInfoRecord{.mode = 4, .spare = {1, 2, 3}});
  Load(R"({"KeyList":[]})");
  EXPECT_EQ(data.GetLightInfo(), LightInfoRecord{});
}

// Both flags are stored as 0 or 1: 5 reads as 1 and "x" as 0, and writing multiColor 9 stores 1.
// The record's order is audio mode, background red, green and blue, foreground red, green and
// blue, then the two flags.
TEST_F(ProfileLightTest, AudioLightRecordRoundTripsWithFlagsAsZeroOrOne) {
  Load(R"({"AudioLightInfo":{"AudioMode":2,"BkColorR":1,"BkColorG":2,"BkColorB":3,"FgColorR":4,"FgColorG":5,
           "FgColorB":6,"7ColorFlags":5,"ColorTypeFlags":"x"}})");
  const AudioLightRecord read = data.GetAudioLightInfo();
  EXPECT_EQ(read, (AudioLightRecord{2, 1, 2, 3, 4, 5, 6, 1, 0}));

  data.SetAudioLightInfo(AudioLightRecord{.audioMode = 1, .fgBlue = 200, .multiColor = 9, .colorType = 1});
  const Json::Value saved = Saved()["AudioLightInfo"];
  EXPECT_EQ(saved["AudioMode"], 1);
  EXPECT_EQ(saved["FgColorB"], 200);
  EXPECT_EQ(saved["7ColorFlags"], 1);
  EXPECT_EQ(saved["ColorTypeFlags"], 1);
}

// An object element is marked present, even an empty one. Null and the number 5 become all-zero
// entries with present 0. Direction true reads as 1.
TEST_F(ProfileLightTest, LightListElementsAndTheirPresence) {
  Load(R"({"LightList":[
      {"LEDREGMode":2,"LEDBrightness":3,"LEDSpeed":4,"LEDDirection":true,"LEDMultiColor":0,"red":1,"green":2,"blue":3},
      null,
      5,
      {}]})");

  const std::vector<LightModeEntry> list = data.GetLightList();

  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (LightModeEntry{2, 3, 4, 1, 0, 1, 2, 3, {}, 1}));
  EXPECT_EQ(list[1], LightModeEntry{});  // null: all zeros, not present
  EXPECT_EQ(list[2], LightModeEntry{});  // not an object either
  EXPECT_EQ(list[3], LightModeEntry{.present = 1});
}

// A missing LightList, an object and a string all give an empty list.
TEST_F(ProfileLightTest, LightListMissingOrNotAnArrayIsEmpty) {
  for (const char* device : {R"({})", R"({"LightList":{"0":{}}})", R"({"LightList":"x"})"}) {
    Load(device);
    EXPECT_TRUE(data.GetLightList().empty()) << device;
  }
}

// The recorded effects sit beside the light configuration that names them.
class RecordedEffectTest : public ProfileLightTest {
 protected:
  // Ten built-in modes put the recorded effects at modes 10 to 13 in config order. Mode 10 names a
  // file that does not exist, and mode 11 names second.light. Mode 12's guid points at
  // escape.light in the parent folder, and mode 13's guid is a number.
  void SetUp() override {
    std::filesystem::create_directories(product);
    WriteText(product / "kelto_light.config",
              R"({"LightInfo":[[{"LightName":"a","Guid":"first"},{"LightName":"b","Guid":"second"},
                               {"LightName":"c","Guid":"../escape"},{"LightName":"d","Guid":7}]]})");
    WriteText(product / "second.light", R"({"LEDEffectList":[
        {"LEDREGMode":4,"LEDDirection":1,"LEDBrightness":3,"LEDSpeed":2,"LEDMultiColor":1,
         "red":9,"green":8,"blue":7,"Time":1500,"Cyle":3},
        {"LEDREGMode":"x","Time":-1}]})");
    WriteText(folder / "escape.light", R"({"LEDEffectList":[{"LEDREGMode":1}]})");
    data.SetBuiltInLightModeCount(10);
    data.LoadLightConfig(product / "kelto_light.config");
  }

  std::filesystem::path product = folder / "HD";

  // Loads a profile selecting the given mode, then calls GetCustomEffect with no mode after
  // GetLightInfo has read SelectItem; the helper relies on that order.
  std::vector<EffectStep> EffectForMode(int mode) {
    Load(R"({"LightInfo":{"SelectItem":)" + std::to_string(mode) + "}}");
    data.GetLightInfo();
    return data.GetCustomEffect();
  }
};

// The second step has a text mode, so every field but Time reads as 0; Time keeps -1.
TEST_F(RecordedEffectTest, SelectedRecordedModeReadsItsSteps) {
  const std::vector<EffectStep> steps = EffectForMode(11);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0], (EffectStep{4, 3, 2, 1, 1, 9, 8, 7, {}, 1500, 3}));
  EXPECT_EQ(steps[1], (EffectStep{.time = -1}));
}

// Mode 9 is built in, and mode 14 lies past the four recorded entries; each case yields no steps.
TEST_F(RecordedEffectTest, NoStepsWithoutAUsableEffect) {
  struct Case {
    const char* name;
    int mode;
  };
  for (const Case& c :
       {Case{"built-in mode", 9}, Case{"effect file missing", 10}, Case{"guid leaves the folder", 12},
        Case{"guid not text", 13}, Case{"beyond the list", 14}}) {
    EXPECT_TRUE(EffectForMode(c.mode).empty()) << c.name;
  }
}

// SetRecordedEffectList(1) switches to the config's second list, where a numeric name reads as an
// empty string. Mode 11 then names second.light, while mode 10's "none" has no file. List 2 does
// not exist, so it gives no names.
TEST_F(RecordedEffectTest, TheProductsListNamesAndPlaysItsEffects) {
  EXPECT_EQ(data.GetRecordedEffectNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The mouse's list is the second: its names and its files, not the first list's.
  WriteText(product / "kelto_light.config",
            R"({"LightInfo":[[{"LightName":"a","Guid":"first"}],
                             [{"LightName":7,"Guid":"none"},{"LightName":"mine","Guid":"second"}]]})");
  data.LoadLightConfig(product / "kelto_light.config");
  data.SetRecordedEffectList(1);
  EXPECT_EQ(data.GetRecordedEffectNames(), (std::vector<std::string>{"", "mine"}));
  EXPECT_EQ(data.GetCustomEffect(11).size(), 2u);
  EXPECT_TRUE(data.GetCustomEffect(10).empty());
  data.SetRecordedEffectList(2);
  EXPECT_TRUE(data.GetRecordedEffectNames().empty());
}

// After a config that cannot be read, neither names nor steps remain from the one loaded in SetUp.
TEST_F(RecordedEffectTest, NoLightConfigurationMeansNoSteps) {
  data.LoadLightConfig(product / "missing.config");
  EXPECT_TRUE(EffectForMode(11).empty());
  EXPECT_TRUE(data.GetRecordedEffectNames().empty());
}

}  // namespace
}  // namespace tavlin::profiles
