// A recorded effect from its file: the light configuration names the effect of a light mode, the
// profile data reads its steps and the player shows them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "light_test_support.h"
#include "lighting/recorded_effect_player.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::lighting {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-lighting-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

constexpr int kBuiltInModes = 5;

class RecordedEffectFile : public ::testing::Test {
 protected:
  RecordedEffectFile() {
    WriteText(folder.path() / "kelto_light.config",
              R"({"LightInfo": [[{"Guid": "sunset"}, {"Guid": "../../escape"}, {"Guid": "missing"}]]})");
    data.SetBuiltInLightModeCount(kBuiltInModes);
    data.LoadLightConfig(folder.path() / "kelto_light.config");
  }

  // Selects the recorded effect `recorded` (0-based after the built-in modes) and loads its steps
  // into the player, as a profile load does.
  void SelectRecordedEffect(int recorded) {
    profiles::LightInfoRecord settings;
    settings.mode = static_cast<uint8_t>(kBuiltInModes + recorded);
    data.SetLightInfo(settings);
    player.ReplaceSteps(data.GetCustomEffect());
  }

  ScratchFolder folder;
  profiles::CBasicProfiledata data;
  RecordedEffectPlayer player;
  LightState state{4};
};

TEST_F(RecordedEffectFile, PlaysTheStepsOfTheSelectedEffectFile) {
  WriteText(folder.path() / "sunset.light", R"({"LEDEffectList": [
      {"LEDREGMode": 1, "LEDDirection": 0, "LEDBrightness": 3, "LEDSpeed": 4, "LEDMultiColor": 0,
       "red": 250, "green": 120, "blue": 0, "Time": 40, "Cyle": 1},
      {"LEDREGMode": 1, "LEDDirection": 0, "LEDBrightness": 1, "LEDSpeed": 4, "LEDMultiColor": 0,
       "red": 90, "green": 0, "blue": 160, "Time": 40, "Cyle": 1}]})");
  SelectRecordedEffect(0);
  ASSERT_EQ(player.StepCount(), 2u);
  player.PlayRecordedEffect(state, 0, 5000);
  EXPECT_TRUE(testing::AllLightsAre(state.entries, LightEntry(250, 120, 0, 195)));
  player.PlayRecordedEffect(state, 0, 5041);
  player.PlayRecordedEffect(state, 0, 5042);
  EXPECT_TRUE(testing::AllLightsAre(state.entries, LightEntry(90, 0, 160, 80)));
}

TEST_F(RecordedEffectFile, AnEffectThatCannotBeReadPlaysAsAnEmptyEffect) {
  WriteText(folder.path() / "sunset.light", "{ not json");
  for (int recorded : {0, 1, 2}) {  // broken file, a name leading out of the folder, no file
    SelectRecordedEffect(recorded);
    state.entries.Fill(testing::kMarker);
    player.PlayRecordedEffect(state, 0, 5000);
    EXPECT_EQ(player.StepCount(), 0u) << recorded;
    EXPECT_TRUE(testing::AllLightsAre(state.entries, kLightOff)) << recorded;
  }
}

}  // namespace
}  // namespace tavlin::lighting
