// The shipped templates of the four products, loaded through the profile data classes the way a
// first start does: a profile file that does not exist yet is completed from the template.
#include <gtest/gtest.h>

#include <array>

#include "products/headset/headset_profile_data.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_profile_data.h"
#include "profile_test_files.h"
#include "profiles/default_key_assignments.h"

namespace tavlin::profiles {
namespace {

using testing::ScratchFolder;

// Templates live under the source tree at data/DefaultData/<name>.Json, with the root taken from
// the TAVLIN_SOURCE_DIR macro.
std::filesystem::path ShippedTemplate(const std::string& folderName) {
  return std::filesystem::path(TAVLIN_SOURCE_DIR) / "data" / "DefaultData" / (folderName + ".Json");
}

// Loads the product's template into a new profile file, as a first start does.
template <typename Data>
void LoadFromTemplate(Data& data, const ScratchFolder& folder, const std::string& folderName) {
  // The profile file does not exist yet, so Load must complete it from the template and write it,
  // which the second assertion checks on disk.
  const std::filesystem::path profile = folder / "2026_01_01_00_00_00_000.Json";
  data.SetTemplatePath(ShippedTemplate(folderName));
  data.SetProfilePath(profile);
  ASSERT_TRUE(data.Load(profile).isObject()) << folderName;
  ASSERT_TRUE(ReadJson(profile)["Device"][0].isObject()) << folderName;
}

// A fresh key list has keyIndex i in both halves and each current assignment equal to its default
// from defaults[i]; the count must match exactly.
void ExpectKeyList(const std::vector<KeyListEntry>& keys, const DefaultAssignment* defaults, size_t count) {
  ASSERT_EQ(keys.size(), count);
  for (size_t i = 0; i < count; ++i) {
    const DefaultAssignment& d = defaults[i];
    const KeyListEntry expected{static_cast<uint16_t>(i), d.type, d.code, d.param,
                                static_cast<uint16_t>(i), d.type, d.code, d.param};
    EXPECT_EQ(keys[i], expected) << "key " << i;
  }
}

// Ranges a template's light record is held to: brightness and speed at most 4, direction 0 or 1,
// multiColor exactly 1.
void ExpectUsableLight(const LightInfoRecord& light) {
  EXPECT_LE(light.brightness, 4);
  EXPECT_LE(light.speed, 4);
  EXPECT_LE(light.direction, 1);
  EXPECT_EQ(light.multiColor, 1);
}

// Every template must look like a profile file: a string name and UUID and exactly one device
// element holding a LightInfo object and a LightList array.
TEST(ProfileTemplates, EveryTemplateHasTheProfileFileShape) {
  for (const char* name : {"keyboard", "mouse", "MousePad", "HD"}) {
    const Json::Value file = ReadJson(ShippedTemplate(name));
    ASSERT_TRUE(file.isObject()) << name;
    EXPECT_TRUE(file["profilename"].isString()) << name;
    EXPECT_TRUE(file["profileUUID"].isString()) << name;
    ASSERT_TRUE(file["Device"].isArray()) << name;
    EXPECT_EQ(file["Device"].size(), 1u) << name;
    EXPECT_TRUE(file["Device"][0]["LightInfo"].isObject()) << name;
    EXPECT_TRUE(file["Device"][0]["LightList"].isArray()) << name;
  }
}

TEST(ProfileTemplates, Keyboard) {
  ScratchFolder folder;
  CKeyboardProfiledata data;
  LoadFromTemplate(data, folder, "keyboard");

  ExpectKeyList(data.GetKeyList(), kKeyboardDefaultKeys.data(), kKeyboardKeyCount);
  ExpectUsableLight(data.GetLightInfo());
  const KeyboardSystemRecord system = data.GetKeyboardSystem();
  EXPECT_LE(system.repeatDelay, 3);
  EXPECT_LE(system.pollingRate, 3);
  EXPECT_EQ(data.GetCustomGroupIndex(), 0);
  EXPECT_TRUE(data.GetDocument()["AudioLightInfo"].isObject());
}

TEST(ProfileTemplates, Mouse) {
  ScratchFolder folder;
  CMouseProfiledata data;
  LoadFromTemplate(data, folder, "mouse");

  ExpectKeyList(data.GetKeyList(), kMouseDefaultKeys.data(), kMouseKeyCount);
  ExpectUsableLight(data.GetLightInfo());
  const std::vector<DpiStageRecord> stages = data.GetDpiStages();
  // Five stages, all enabled, with square DPI rising strictly from one stage to the next; the
  // current stage must index one of them.
  ASSERT_EQ(stages.size(), 5u);
  for (size_t i = 0; i < stages.size(); ++i) {
    EXPECT_EQ(stages[i].enabled, 1) << i;
    EXPECT_EQ(stages[i].dpiX, stages[i].dpiY) << i;
    if (i > 0) {
      EXPECT_GT(stages[i].dpiX, stages[i - 1].dpiX) << i;
    }
  }
  EXPECT_GE(data.GetCurrentStage(), 0);
  EXPECT_LT(data.GetCurrentStage(), 5);
  const MouseSystemRecord system = data.GetMouseSystem();
  EXPECT_GT(system.doubleClickTime, 0);
  EXPECT_GT(system.wheelScrollLines, 0);
  EXPECT_LE(system.reportStage, 4);
  EXPECT_TRUE(data.GetDocument()["ReportStages"].isObject());
}

// The pad is read through the base class, and its device element may hold no members besides
// LightInfo and LightList.
TEST(ProfileTemplates, MousePadHasOnlyTheBaseMembers) {
  ScratchFolder folder;
  CBasicProfiledata data;
  LoadFromTemplate(data, folder, "MousePad");

  ExpectUsableLight(data.GetLightInfo());
  for (const std::string& member : data.GetDocument().getMemberNames()) {
    EXPECT_TRUE(member == "LightInfo" || member == "LightList") << member;
  }
}

TEST(ProfileTemplates, HeadsetCarriesTheTwelveBuiltInPresets) {
  // Rows are the ten band values of presets 1 to 12; preset type t is compared with row t - 1.
  constexpr std::array<std::array<int, 10>, 12> kPresets = {{
      {7, 11, 2, -3, -1, 4, 9, 12, 9, 5},
      {7, 11, 6, -3, -11, -1, 6, 13, 6, 13},
      {10, 4, 0, -3, -4, -3, -2, -1, 0, 0},
      {2, 1, -2, -3, -5, -7, 0, 4, 9, 8},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {7, 14, -13, -6, -1, 8, 13, 7, 2, 6},
      {14, 10, 4, 0, -4, -3, -1, 1, 2, 3},
      {2, 1, -2, -3, -5, -1, 7, 11, 15, 13},
      {8, 2, -4, -8, 1, 3, 8, 11, 14, 16},
      {-3, 4, 10, 0, -11, 3, 9, 13, 6, 0},
      {18, 14, 8, 2, -3, -6, -1, 2, 5, 6},
      {2, 1, -2, -4, -8, 4, 12, 16, 18, 15},
  }};
  ScratchFolder folder;
  CVi6533Profiledata data;
  LoadFromTemplate(data, folder, "HD");
  const Json::Value document = data.GetDocument();

  for (int type = 1; type <= 12; ++type) {
    const std::array<int, 10>& row = kPresets[static_cast<size_t>(type - 1)];
    EXPECT_EQ(data.GetPresetBands(type), std::vector<int>(row.begin(), row.end())) << "preset " << type;
  }
  // Comparing with the copy taken before reading shows GetPresetBands found every band and added
  // nothing to the document.
  EXPECT_EQ(data.GetDocument(), document);  // every band was there: reading created nothing
  const HeadsetSystemRecord system = data.GetHeadsetSystem();
  // The EQ type must name one of the twelve presets and the magic type lie in 1 to 4; both mic
  // levels stay at or below 100.
  EXPECT_GE(system.eqType, 1);
  EXPECT_LE(system.eqType, 12);
  EXPECT_GE(system.magicType, 1);
  EXPECT_LE(system.magicType, 4);
  EXPECT_LE(system.micInValue, 100);
  EXPECT_LE(system.micMonitorValue, 100);
  // A shipped template holds no user presets.
  EXPECT_TRUE(data.GetUserPresetNames().empty());
  ExpectUsableLight(data.GetLightInfo());
}

}  // namespace
}  // namespace tavlin::profiles
