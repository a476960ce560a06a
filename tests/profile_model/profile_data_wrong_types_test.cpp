// A device document may hold anything a user or another program put there. Every member of the
// wrong type must read as its default, and setting it must replace it with a usable value.
#include <gtest/gtest.h>

#include "products/headset/headset_profile_data.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_profile_data.h"
#include "profile_test_files.h"

namespace tavlin::profiles {
namespace {

using testing::ScratchFolder;
using testing::WriteProfile;

// Each value goes into every member in turn. Where a member is a list, "[1,2]" gives it two
// elements of the wrong type, which read as default entries.
const char* const kWrongValues[] = {R"("text")", "3", "true", "[1,2]", R"({"x":1})", "null"};

// Members of all products together; every one gets the same wrong value, so each class meets its
// own members broken alongside members it may not use.
const char* const kMembers[] = {"LightInfo",          "LightList",       "KeyList",       "AudioLightInfo",
                                "SystemStages",       "CustomLightMode", "DPIStages",     "ReportStages",
                                "CorrectInfo",        "SystemSetStages", "EQHzValueInfo", "CustomEQNameInfo",
                                "CustomEQHzValueInfo"};

// DocumentWithEveryMember("3") gives {"LightInfo":3,"LightList":3,...}; a comma goes before each
// member once the text holds more than the opening brace.
std::string DocumentWithEveryMember(const char* value) {
  std::string json = "{";
  for (const char* member : kMembers)
    json += std::string(json.size() > 1 ? "," : "") + "\"" + member + "\":" + value;
  return json + "}";
}

// Each test writes its own profile.Json in a fresh scratch folder, so parameter runs share no
// file.
class WrongTypeTest : public ::testing::TestWithParam<const char*> {
 protected:
  ScratchFolder folder;
  std::filesystem::path profilePath = folder / "profile.Json";
};

TEST_P(WrongTypeTest, KeyboardReadsDefaultsAndSettersRepair) {
  WriteProfile(profilePath, DocumentWithEveryMember(GetParam()));
  CKeyboardProfiledata data;
  data.SetProfilePath(profilePath);
  data.Load(profilePath);

  EXPECT_EQ(data.GetLightInfo(), LightInfoRecord{});
  EXPECT_EQ(data.GetAudioLightInfo(), AudioLightRecord{});
  for (const LightModeEntry& entry : data.GetLightList()) EXPECT_EQ(entry, LightModeEntry{});
  for (const KeyListEntry& entry : data.GetKeyList()) {
    // Entries keep their keyIndex in both halves while type, code and param read as 0; with
    // "[1,2]" the list holds two such entries.
    EXPECT_EQ(entry, (KeyListEntry{entry.keyIndex, 0, 0, 0, entry.keyIndex, 0, 0, 0}));
  }
  EXPECT_EQ(data.GetKeyboardSystem(), KeyboardSystemRecord{});
  EXPECT_EQ(data.GetCustomGroupIndex(), 0);
  // Even over a wrong-typed member, asking for two colours of group 0 returns two default colours.
  EXPECT_EQ(data.GetKeyColours(0, 2), (std::vector<KeyColour>{{}, {}}));

  data.SetLightInfo(LightInfoRecord{.mode = 3});
  data.SetAudioLightInfo(AudioLightRecord{.audioMode = 2});
  data.SetKeyList({KeyListEntry{.type = 0x20, .param = 0x04}});
  data.SetKeyboardSystem(KeyboardSystemRecord{.repeat = 9});
  data.SetCustomGroupIndex(1);
  data.SetKeyColours(1, {{1, 2, 3, 4}});
  // Saving and then rereading with a fresh object proves each setter replaced its wrong-typed
  // member with a value that reads back.
  ASSERT_TRUE(data.Save());

  // The reread object gets no SetProfilePath; Load takes the path as its argument.
  CKeyboardProfiledata reread;
  reread.Load(profilePath);
  EXPECT_EQ(reread.GetLightInfo().mode, 3);
  EXPECT_EQ(reread.GetAudioLightInfo().audioMode, 2);
  EXPECT_EQ(reread.GetKeyList().at(0).param, 0x04);
  EXPECT_EQ(reread.GetKeyboardSystem().repeat, 9);
  EXPECT_EQ(reread.GetCustomGroupIndex(), 1);
  EXPECT_EQ(reread.GetKeyColours(1, 1), (std::vector<KeyColour>{{1, 2, 3, 4}}));
}

TEST_P(WrongTypeTest, MouseReadsDefaultsAndSettersRepair) {
  WriteProfile(profilePath, DocumentWithEveryMember(GetParam()));
  CMouseProfiledata data;
  data.SetProfilePath(profilePath);
  data.Load(profilePath);

  for (const DpiStageRecord& stage : data.GetDpiStages()) EXPECT_EQ(stage, DpiStageRecord{});
  EXPECT_EQ(data.GetCurrentStage(), 0);
  EXPECT_EQ(data.GetMouseSystem(), MouseSystemRecord{});
  for (const CorrectionEntry& entry : data.GetCorrections()) EXPECT_EQ(entry, CorrectionEntry{});

  // One stage replaces whatever DPIStages held; the reread must find exactly that one stage.
  data.SetDpiStages({{1, 0, 8, 8, 0, 0, 255}});
  data.SetCurrentStage(0);
  data.SetMouseSystem(MouseSystemRecord{.wheelScrollLines = 3, .reportStage = 2});
  ASSERT_TRUE(data.Save());

  CMouseProfiledata reread;
  reread.Load(profilePath);
  EXPECT_EQ(reread.GetDpiStages(), (std::vector<DpiStageRecord>{{1, 0, 8, 8, 0, 0, 255}}));
  EXPECT_EQ(reread.GetMouseSystem(), (MouseSystemRecord{.wheelScrollLines = 3, .reportStage = 2}));
}

TEST_P(WrongTypeTest, HeadsetReadsDefaultsAndSettersRepair) {
  WriteProfile(profilePath, DocumentWithEveryMember(GetParam()));
  CVi6533Profiledata data;
  data.SetProfilePath(profilePath);
  data.Load(profilePath);

  EXPECT_EQ(data.GetHeadsetSystem(), HeadsetSystemRecord{});
  // Preset and user preset bands read as ten zeros when the EQ members are of the wrong type.
  EXPECT_EQ(data.GetPresetBands(3), std::vector<int>(10, 0));
  EXPECT_EQ(data.GetUserPresetBands(0), std::vector<int>(10, 0));
  for (const std::string& name : data.GetUserPresetNames()) EXPECT_EQ(name, "");
  // Called with no expectation: the test only requires removal from a wrong-typed list to return.
  data.RemoveUserPreset(0);

  // eqType 13 is outside the 1 to 12 that the shipped template holds, yet it must be saved and
  // read back unchanged.
  data.SetHeadsetSystem(HeadsetSystemRecord{.eqType = 13});
  data.SetUserPresetNames({"Mine"});
  data.SetUserPresetBands(0, std::vector<int>(10, 4));
  ASSERT_TRUE(data.Save());

  CVi6533Profiledata reread;
  reread.Load(profilePath);
  EXPECT_EQ(reread.GetHeadsetSystem().eqType, 13);
  EXPECT_EQ(reread.GetUserPresetNames(), std::vector<std::string>{"Mine"});
  EXPECT_EQ(reread.GetUserPresetBands(0), std::vector<int>(10, 4));
}

// Each of the six wrong values runs all three product tests.
INSTANTIATE_TEST_SUITE_P(Values, WrongTypeTest, ::testing::ValuesIn(kWrongValues));

}  // namespace
}  // namespace tavlin::profiles
