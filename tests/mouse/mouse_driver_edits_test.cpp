// The mouse page's edits reaching the profile file and the simulated mouse, and the reset to the
// shipped defaults.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

// Offsets in config block 0: stage s starts at 14 + 9 * s. The tests read its byte 0 as enabled,
// bytes 2-3 and 4-5 as the X and Y steps low byte first, and bytes 6-8 as the colour.
constexpr uint8_t kWriteConfig = 0x06;
constexpr std::size_t kStage0 = 14;
constexpr std::size_t kStageSize = 9;

struct EditFixture : MouseFixture {
  // The default profile on disk and a synced driver give every test the extended sensor's limits
  // and a 2560 x 1440 screen, which the writes carry at block bytes 60-61.
  EditFixture() {
    WriteProfile(MouseProfile{});
    driver->InitialSync();  // the sensor limits come with the key layout
    driver->SetScreenSize(2560, 1440);
  }
  // Reads block 0 from the simulated mouse on each call, so it shows what was written rather than
  // the driver's copy. Stage 2 is bytes 32 to 40.
  std::vector<uint8_t> StageInMouse(std::size_t stage) {
    const std::vector<uint8_t> block = Block(0);
    const auto at = block.begin() + static_cast<std::ptrdiff_t>(kStage0 + kStageSize * stage);
    return {at, at + kStageSize};
  }
  Json::Value SavedStage(std::size_t stage) {
    return SavedDevice()["DPIStages"]["StageDPIs"][static_cast<Json::ArrayIndex>(stage)];
  }
};

// With the extended limits, 1600 gives (1600 - 200) / 100 = 14, 5200 is the first step above 48,
// and 99999 is clamped to step 124.
TEST(MouseEdits, ATypedDpiBecomesTheStageStepOnTheMouseAndInTheProfile) {
  struct Case {
    const char* name;
    int dpi;
    uint16_t step;
  };
  const Case cases[] = {
      {"plain scale", 1600, 14}, {"first extended step", 5200, 49}, {"too high", 99999, 124}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditFixture f;
    const MouseEdit edit = f.driver->SetStageDpi(2, c.dpi);
    EXPECT_TRUE(edit.accepted);
    EXPECT_EQ(edit.written, kStatusSuccess);
    const std::vector<uint8_t> stage = f.StageInMouse(2);
    EXPECT_EQ(stage[2] | stage[3] << 8, c.step);
    EXPECT_EQ(stage[4] | stage[5] << 8, c.step);  // the stage has no separate Y resolution
    EXPECT_EQ(f.SavedStage(2)["StageDPIX"].asInt(), c.step);
    EXPECT_EQ(f.Block(0)[60] | f.Block(0)[61] << 8, 2560);
    ASSERT_TRUE(f.page.state);
    f.driver->ShowDeviceState();
    // The page shows the DPI of the stored step, not the typed value, so 99999 shows as 20200.
    EXPECT_EQ(f.page.state->stageDpi[2], StepToDpi(f.driver->sensorLimits(), c.step));
  }
}

// Stage 3 starts at 14 + 27. Setting its steps to 20 changes the X step and leaves the Y step at
// the profile's 77.
TEST(MouseEdits, AStageWithSeparateAxesKeepsItsYResolution) {
  MouseFixture f;
  MouseProfile profile;
  profile.stages[3] = {1, 1, 30, 77, 0, 0, 0};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  EXPECT_TRUE(f.driver->SetStageSteps(3, 20).accepted);
  const std::vector<uint8_t> block = f.Block(0);
  EXPECT_EQ(block[14 + 27 + 2], 20);
  EXPECT_EQ(block[14 + 27 + 4], 77);
}

TEST(MouseEdits, ColourAndCurrentStageReachTheMouse) {
  EditFixture f;
  EXPECT_TRUE(f.driver->SetStageColour(4, 1, 2, 3).accepted);
  const std::vector<uint8_t> stage = f.StageInMouse(4);
  EXPECT_EQ(std::vector<uint8_t>(stage.begin() + 6, stage.end()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(f.driver->SelectStage(4).accepted);
  EXPECT_EQ(f.Block(0)[12], 4);
  EXPECT_EQ(f.SavedDevice()["DPIStages"]["StageActive"].asInt(), 4);
}

// Stage 1 is current, so once 0, 2 and 3 are off, stages 1 and 4 remain. Moving the current stage
// to 4 frees stage 1, and stage 4 is then both current and the last enabled.
TEST(MouseEdits, TheLastEnabledAndTheCurrentStageStayInTheCycle) {
  EditFixture f;  // current stage 1
  for (std::size_t stage : {0u, 2u, 3u})
    EXPECT_TRUE(f.driver->SetStageEnabled(stage, false).accepted) << stage;
  // Counted after setup so that only the edits below count. Refused edits send nothing, which
  // leaves SelectStage(4) and disabling stage 1.
  const uint64_t writes = f.mouse().CommandCount(kWriteConfig);
  EXPECT_FALSE(f.driver->SetStageEnabled(1, false).accepted);  // the current one
  ASSERT_TRUE(f.driver->SelectStage(4).accepted);
  EXPECT_TRUE(f.driver->SetStageEnabled(1, false).accepted);
  EXPECT_FALSE(f.driver->SetStageEnabled(4, false).accepted);  // current and the last enabled
  EXPECT_FALSE(f.driver->SelectStage(0).accepted);             // disabled stages cannot be chosen
  // Two accepted edits, each a block of two packets over the cable.
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), writes + 2 * 2);
  for (std::size_t stage : {0u, 1u, 2u, 3u}) EXPECT_EQ(f.StageInMouse(stage)[0], 0) << stage;
  EXPECT_EQ(f.StageInMouse(4)[0], 1);
  EXPECT_EQ(f.SavedStage(1)["StageActive"].asInt(), 0);
  ASSERT_TRUE(f.page.state);
  f.driver->ShowDeviceState();
  EXPECT_EQ(f.page.state->enableCheckUsable, (std::array<bool, 5>{true, true, true, true, false}));
}

// Rate 7 lies outside the options and is stored as 0, both on the mouse and as the profile's
// active report stage.
TEST(MouseEdits, ReportRateOutsideTheOptionsSelectsTheFirst) {
  EditFixture f;
  EXPECT_TRUE(f.driver->SetReportRate(3).accepted);
  EXPECT_EQ(f.Block(0)[11], 3);
  EXPECT_TRUE(f.driver->SetReportRate(7).accepted);
  EXPECT_EQ(f.Block(0)[11], 0);
  EXPECT_EQ(f.SavedDevice()["ReportStages"]["StageActive"].asInt(), 0);
}

// The settings go only to the profile's SystemStages. No config write is sent, and the report
// stage keeps its default of 2.
TEST(MouseEdits, PointerSettingsAreKeptInTheProfileOnly) {
  EditFixture f;
  const uint64_t writes = f.mouse().CommandCount(kWriteConfig);
  f.driver->SetPointerSettings({.mouseSpeed = 14,
                                .pointerPrecision = 0,
                                .wheelScrollLines = 7,
                                .scrollPage = 1,
                                .doubleClickTime = 350});
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), writes);
  const Json::Value system = f.SavedDevice()["SystemStages"];
  EXPECT_EQ(system["MouseSpeed"].asInt(), 14);
  EXPECT_EQ(system["PointerPrecision"].asInt(), 0);
  EXPECT_EQ(system["WheelScorlllinse"].asInt(), 7);
  EXPECT_EQ(system["ScorllPage"].asInt(), 1);
  EXPECT_EQ(system["DoubleClickTime"].asInt(), 350);
  EXPECT_EQ(f.SavedDevice()["ReportStages"]["StageActive"].asInt(), 2);
}

// Stage indices past the profile's stages are refused rather than written.
TEST(MouseEdits, EditsOfStagesTheProfileLacksAreRefused) {
  EditFixture f;
  EXPECT_FALSE(f.driver->SetStageSteps(5, 3).accepted);
  EXPECT_FALSE(f.driver->SetStageColour(9, 1, 1, 1).accepted);
}

// The reset copies the template's DPIStages, ReportStages and light selection into the profile
// file and the driver's stages. It keeps the profile name and sends nothing to the mouse.
TEST(MouseReset, TheShippedDefaultsReplaceTheProfilesDeviceSettings) {
  EditFixture f;
  f.driver->SetStageDpi(0, 3000);
  f.driver->SetReportRate(4);
  const uint64_t writes = f.mouse().CommandCount(kWriteConfig);

  f.driver->ResetToDefaults();

  const Json::Value saved = profiles::ReadJson(f.ProfilePath());
  EXPECT_EQ(saved["profilename"].asString(), "Desk");  // the profile keeps its name
  const Json::Value& device = saved["Device"][0];
  const Json::Value shipped = profiles::ReadJson(profiles::TemplatePath("mouse"))["Device"][0];
  ASSERT_TRUE(shipped.isObject());
  EXPECT_EQ(device["DPIStages"], shipped["DPIStages"]);
  EXPECT_EQ(device["ReportStages"], shipped["ReportStages"]);
  EXPECT_EQ(device["LightInfo"]["SelectItem"], shipped["LightInfo"]["SelectItem"]);
  EXPECT_EQ(f.driver->stages()[0].dpiX, shipped["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt());
  ASSERT_TRUE(f.page.state);
  EXPECT_EQ(f.page.state->currentStage, shipped["DPIStages"]["StageActive"].asInt());
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), writes);  // resetting writes the file, not the mouse
}

}  // namespace
}  // namespace tavlin::devices::testing
