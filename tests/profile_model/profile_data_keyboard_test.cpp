// Keyboard members: "SystemStages" and the custom per-key lighting groups.
#include <gtest/gtest.h>

#include "products/keyboard/keyboard_profile_data.h"
#include "profile_test_files.h"

namespace tavlin::profiles {
namespace {

using testing::ScratchFolder;
using testing::WriteProfile;

// Each test writes a profile with the given device members and loads it into a
// CKeyboardProfiledata.
class KeyboardProfileTest : public testing::ProfileFileTest<CKeyboardProfiledata> {};

// WinFlag keeps its low 16 bits: 70000 & 0xFFFF is 4464. ToWords packs pairs as low | high << 16:
// Repeat with RepeatDelay, Key6Flag with PollingRate, and WFlag with WinFlag.
TEST_F(KeyboardProfileTest, SystemStagesPackIntoThreeWords) {
  Load(
      R"({"SystemStages":{"Repeat":31,"RepeatDelay":2,"Key6Flag":1,"PollingRate":3,"WFlag":1,"WinFlag":70000}})");

  const KeyboardSystemRecord record = data.GetKeyboardSystem();

  EXPECT_EQ(record, (KeyboardSystemRecord{31, 2, 1, 3, 1, 70000 & 0xFFFF}));
  EXPECT_EQ(record.ToWords(), (std::array<uint32_t, 3>{31u | 2u << 16, 1u | 3u << 16, 1u | 4464u << 16}));
}

// A missing SystemStages and one that is an array both give the all-zero record.
TEST_F(KeyboardProfileTest, MissingSystemStagesIsAllZero) {
  for (const char* device : {R"({})", R"({"SystemStages":[1,2]})"}) {
    Load(device);
    EXPECT_EQ(data.GetKeyboardSystem(), KeyboardSystemRecord{}) << device;
  }
}

// The three words use the ToWords layout. The first word 20 | 1 << 16 sets Repeat 20 and
// RepeatDelay 1, and the third word 1 sets WFlag 1 and WinFlag 0.
TEST_F(KeyboardProfileTest, SetFromWordsWritesTheSixMembers) {
  Load(R"({})");
  data.SetKeyboardSystem(20u | 1u << 16, 0u | 2u << 16, 1u | 0u << 16);

  const Json::Value saved = Saved()["SystemStages"];
  EXPECT_EQ(saved["Repeat"], 20);
  EXPECT_EQ(saved["RepeatDelay"], 1);
  EXPECT_EQ(saved["Key6Flag"], 0);
  EXPECT_EQ(saved["PollingRate"], 2);
  EXPECT_EQ(saved["WFlag"], 1);
  EXPECT_EQ(saved["WinFlag"], 0);
}

// Group 1 holds one real colour, a null and a string. Asking for four keys yields that colour and
// three zero colours, and the group in the file is padded to four zero-filled objects.
TEST_F(KeyboardProfileTest, KeyColoursCompleteMissingKeysWithZeros) {
  Load(R"({"CustomLightMode":{"LightColorInfo":[[],[{"Red":1,"Green":2,"Blue":3,"Alpha":4},null,"x"]]}})");

  const std::vector<KeyColour> colours = data.GetKeyColours(1, 4);

  EXPECT_EQ(colours, (std::vector<KeyColour>{{1, 2, 3, 4}, {}, {}, {}}));
  const Json::Value group = Saved()["CustomLightMode"]["LightColorInfo"][1];
  ASSERT_EQ(group.size(), 4u);
  for (Json::ArrayIndex i = 1; i < 4; ++i) {
    EXPECT_EQ(group[i], testing::Parse(R"({"Red":0,"Green":0,"Blue":0,"Alpha":0})")) << i;
  }
}

// Group 3 is absent, so it reads as two zero colours. Setting it grows LightColorInfo to four
// groups, 0 to 3.
TEST_F(KeyboardProfileTest, KeyColoursOfAGroupNotYetInTheFile) {
  Load(R"({})");
  EXPECT_EQ(data.GetKeyColours(3, 2), (std::vector<KeyColour>{{}, {}}));

  data.SetKeyColours(3, {{255, 0, 0, 255}, {0, 0, 255, 128}});

  const Json::Value groups = Saved()["CustomLightMode"]["LightColorInfo"];
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[3][1]["Blue"], 255);
  EXPECT_EQ(groups[3][1]["Alpha"], 128);
  EXPECT_EQ(data.GetKeyColours(3, 2), (std::vector<KeyColour>{{255, 0, 0, 255}, {0, 0, 255, 128}}));
}

// Group -1, group 256, a count of 0 and a count of 1 << 30 all give an empty result. A write to
// group -5 leaves the document unchanged.
TEST_F(KeyboardProfileTest, InvalidGroupOrCountChangesNothing) {
  Load(R"({"KeyList":[]})");
  const Json::Value before = data.GetDocument();
  EXPECT_TRUE(data.GetKeyColours(-1, 10).empty());
  EXPECT_TRUE(data.GetKeyColours(256, 10).empty());
  EXPECT_TRUE(data.GetKeyColours(0, 0).empty());
  EXPECT_TRUE(data.GetKeyColours(0, 1 << 30).empty());
  data.SetKeyColours(-5, {{1, 1, 1, 1}});
  EXPECT_EQ(data.GetDocument(), before);
}

// The index stored as the text "2" reads as 0; the setter stores it as a number.
TEST_F(KeyboardProfileTest, CustomGroupIndex) {
  Load(R"({"CustomLightMode":{"CustomLightModeGroupIndex":"2"}})");
  EXPECT_EQ(data.GetCustomGroupIndex(), 0);

  data.SetCustomGroupIndex(2);
  EXPECT_EQ(Saved()["CustomLightMode"]["CustomLightModeGroupIndex"], 2);
  EXPECT_EQ(data.GetCustomGroupIndex(), 2);
}

}  // namespace
}  // namespace tavlin::profiles
