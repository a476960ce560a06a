// The mouse's settings block written from the profile and read back, over the cable and through the
// receiver, as the simulated mouse's memory and the profile file on disk show it.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;

// Command code the simulated mouse counts and that injected faults are aimed at; comparing its
// count tells whether any settings write reached the mouse.
constexpr uint8_t kWriteConfig = 0x06;

// Lays a stage out in its 9 bytes: enabled, separate-XY flag, X then Y steps each low byte first,
// then red, green, blue; 300 steps = 0x012C goes as 0x2C, 0x01.
std::vector<uint8_t> StageBytes(const profiles::DpiStageRecord& s) {
  return {s.enabled,
          s.separateXY,
          static_cast<uint8_t>(s.dpiX & 0xFF),
          static_cast<uint8_t>(s.dpiX >> 8),
          static_cast<uint8_t>(s.dpiY & 0xFF),
          static_cast<uint8_t>(s.dpiY >> 8),
          s.red,
          s.green,
          s.blue};
}

// The 66 bytes the mouse should keep for `profile` written with value 0, flag 1 and this screen.
std::vector<uint8_t> ExpectedBlock(const MouseProfile& profile, int width, int height) {
  const profiles::LightInfoRecord& l = profile.light;
  // Starts from all zeros, so bytes 9, 10 and 13 and the correction bytes 64 and 65 stay 0 unless
  // the caller sets them.
  std::vector<uint8_t> block(kMouseBlockWritten, 0);
  // Byte 3 carries 4 minus the speed, so speed 4 goes as 0 and speed 1 as 3.
  const std::vector<uint8_t> head = {
      0,     l.mode,  l.brightness, static_cast<uint8_t>(4 - l.speed), l.direction, l.multiColor,
      l.red, l.green, l.blue};
  std::copy(head.begin(), head.end(), block.begin());
  block[11] = static_cast<uint8_t>(profile.reportStage);
  block[12] = static_cast<uint8_t>(profile.currentStage);
  // At most five stages, stage i at 14 + 9 * i, so stage 4 ends at byte 58; a profile with fewer
  // leaves the rest zero.
  for (std::size_t i = 0; i < profile.stages.size() && i < 5; ++i) {
    const std::vector<uint8_t> stage = StageBytes(profile.stages[i]);
    std::copy(stage.begin(), stage.end(), block.begin() + static_cast<std::ptrdiff_t>(14 + 9 * i));
  }
  // Byte 59 takes the flag of 1 that every caller here writes with.
  block[59] = 1;
  // Width then height, each low byte first: 1920 = 0x0780 goes as 0x80, 0x07.
  block[60] = static_cast<uint8_t>(width & 0xFF);
  block[61] = static_cast<uint8_t>(width >> 8);
  block[62] = static_cast<uint8_t>(height & 0xFF);
  block[63] = static_cast<uint8_t>(height >> 8);
  return block;
}

class MouseWriteSettings : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseWriteSettings, TheProfileLandsAsTheBlockOfThePage) {
  MouseFixture f(GetParam());
  MouseProfile profile;
  profile.light = PadLight(9, 3, 1, 1, 0xAB, 0xCD, 0xEF, /*direction=*/1);
  profile.stages[3] = Stage(0, 300, 1, 2, 3);  // a disabled stage past step 255
  // The first selected correction, pixel threshold 21 and least square 5, gives bytes 65 and 64
  // below; the unselected one is passed over.
  profile.corrections = {{7, 8, 0, "off"}, {21, 5, 1, "on"}};
  f.WriteProfile(profile);
  // LoadProfile must succeed first, since WriteSettings sends what was loaded.
  ASSERT_TRUE(f.driver->LoadProfile());

  // Page 0 with value 0 and flag 1, the same inputs ExpectedBlock assumes.
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusSuccess);
  std::vector<uint8_t> expected = ExpectedBlock(profile, 1920, 1080);
  expected[64] = 5;
  expected[65] = 21;
  EXPECT_EQ(f.Block(0), expected);
  // The five bytes after the written ones, and the next block, are the mouse's own.
  EXPECT_EQ(f.Block(0, kMouseBlockStride).back(), 0);
  EXPECT_EQ(f.Block(1, 1), std::vector<uint8_t>{0});

  // A write to page 2 lands at page 2's offset and carries the new screen: 800 = 0x0320 as 0x20,
  // 0x03.
  EXPECT_EQ(f.driver->WriteSettings(2, 0, 1, 800, 600), kStatusSuccess);
  expected = ExpectedBlock(profile, 800, 600);
  expected[64] = 5;
  expected[65] = 21;
  EXPECT_EQ(f.Block(2), expected);
}

// Runs each case over both links, named after the link so a failure shows which one.
INSTANTIATE_TEST_SUITE_P(Links, MouseWriteSettings,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(MouseWriteSettingsAfterSwitch, AProfileWithFewerStagesLeavesTheOthersZero) {
  MouseFixture f;
  // The first profile has the five default stages, so unless the whole block is rewritten, stages
  // 2 to 4 would survive the switch.
  f.WriteProfile(MouseProfile{});
  MouseProfile shorter;
  shorter.stages = {Stage(1, 20, 9, 9, 9), Stage(1, 40, 8, 8, 8)};
  shorter.currentStage = 0;
  f.WriteProfile(shorter, kOtherMouseUuid);
  ASSERT_TRUE(f.driver->LoadProfile());
  ASSERT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusSuccess);

  // Changing the uuid alone sends nothing; LoadProfile reads the other file and the second write
  // replaces the block.
  f.driver->SetCurrentUuid(kOtherMouseUuid);
  ASSERT_TRUE(f.driver->LoadProfile());
  ASSERT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusSuccess);

  EXPECT_EQ(f.Block(0), ExpectedBlock(shorter, 1920, 1080));
  // Byte 32 = 14 + 9 * 2 is the enabled byte of stage 2, which the default profile had set to 1.
  EXPECT_EQ(f.Block(0)[14 + 18], 0);  // stage 2 of the previous profile is gone
  EXPECT_EQ(f.driver->stages().size(), 2u);
}

TEST(MouseWriteSettingsUnreachable, AMouseOutOfReachReceivesNothing) {
  MouseFixture f(Connection::Receiver);
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  f.mouse().SetOnline(false);
  // NotExchanged means nothing was sent, unlike WirelessUnreachable for a mouse lost part way
  // through a write.
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusNotExchanged);
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), 0u);
  // The block keeps the all-zero memory the simulated mouse starts with.
  EXPECT_EQ(f.Block(0), std::vector<uint8_t>(kMouseBlockWritten, 0));
}

TEST(MouseWriteSettingsUnreachable, LeavingReachDuringTheWriteIsAFailure) {
  MouseFixture f(Connection::Receiver);
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  // 66 bytes through the receiver: three packets; the mouse leaves as the second arrives.
  f.mouse().InjectFault({sim::FaultKind::GoOutOfReach, kWriteConfig, 1, 1, {}});
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusWirelessUnreachable);
  // Only one write command is counted: once the mouse is gone the driver sends no further packet
  // of the block, and no command 0x02 either.
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), 1u);
  EXPECT_EQ(f.mouse().CommandCount(0x02), 0u);
}

TEST(MouseWriteSettingsUnreachable, NothingIsExchangedWithoutAConnection) {
  // Built without Connect, so the driver has no link at all.
  MouseFixture f(Connection::Cable, /*connect=*/false);
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 1920, 1080), kStatusNotExchanged);
  EXPECT_EQ(f.driver->ReadSettings(), kStatusNotExchanged);
  // Page -1 has no block offset, yet the missing link is what gets reported.
  EXPECT_EQ(f.driver->WriteSettings(-1, 0, 1, 0, 0), kStatusNotExchanged);
}

class MouseReadSettings : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseReadSettings, TheActiveBlockGoesIntoTheProfile) {
  MouseFixture f(GetParam());
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  // Page 2 is made the mouse's active page, so the read takes page 2's block rather than page 0's.
  f.SetActiveProfile(2);
  // Breathing (code 2), brightness 1, speed byte 0, colourful, 10/20/30, stage 3 current.
  f.SetBlock(2, 0, {0, 2, 1, 0, 0, 1, 10, 20, 30, 0x77, 0, 4, 3});
  // Set beforehand so the read can be seen to clear it.
  f.driver->SetSyncedLighting(true);

  f.driver->SyncFromDevice();

  EXPECT_FALSE(f.driver->syncedLighting());
  const profiles::LightInfoRecord light = f.driver->LightSettings();
  EXPECT_EQ(light.mode, 2);
  EXPECT_EQ(light.brightness, 1);
  // The mouse's speed byte 0 reads back as 4 - 0 = 4.
  EXPECT_EQ(light.speed, 4);
  EXPECT_EQ(light.multiColor, 1);
  EXPECT_EQ(light.direction, 1);  // the profile's, not the mouse's
  EXPECT_EQ(light.blue, 30);
  EXPECT_EQ(f.driver->currentStage(), 3);
  EXPECT_EQ(f.driver->activeProfile(), 2);
  // Byte 0 of the driver's copy holds the page it came from, and byte 9, 0x77 on the mouse, is
  // cleared.
  EXPECT_EQ(f.driver->blockCopy()[0], 2);
  EXPECT_EQ(f.driver->blockCopy()[9], 0);
  ASSERT_TRUE(f.page.state);
  EXPECT_EQ(f.page.state->currentStage, 3);

  // The read is written back into the profile file, carrying the mouse's mode, speed and stage.
  const Json::Value saved = f.SavedDevice();
  EXPECT_EQ(saved["LightInfo"]["SelectItem"].asInt(), 2);
  EXPECT_EQ(saved["LightInfo"]["Speed"].asInt(), 4);
  EXPECT_EQ(saved["DPIStages"]["StageActive"].asInt(), 3);
  // The report rate is not taken from the mouse.
  EXPECT_EQ(saved["ReportStages"]["StageActive"].asInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Links, MouseReadSettings, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(MouseReadSettingsUnreachable, AMouseOutOfReachChangesNothing) {
  MouseFixture f(Connection::Receiver);
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  // The whole file text is kept so that any rewrite at all would show.
  const std::string before = profiles::ReadTextFile(f.ProfilePath());
  f.SetBlock(0, 0, {0, 2, 1, 0, 0, 1, 10, 20, 30});
  f.mouse().SetOnline(false);
  EXPECT_EQ(f.driver->ReadSettings(), kStatusNotExchanged);
  // The mode stays the default profile's 3, not the 2 planted in the block.
  EXPECT_EQ(f.driver->LightSettings().mode, 3);
  EXPECT_EQ(profiles::ReadTextFile(f.ProfilePath()), before);
}

TEST(MouseReadSettingsUnreachable, AStageTheProfileLacksIsNotTaken) {
  // Two stages: stage 2 is one past the last, as is any stage above it.
  for (const uint8_t stage : {uint8_t{2}, uint8_t{4}}) {
    MouseFixture f;
    MouseProfile profile;
    profile.stages.resize(2);
    profile.currentStage = 1;
    f.WriteProfile(profile);
    ASSERT_TRUE(f.driver->LoadProfile());
    // Byte 12 of the block carries the stage under test.
    f.SetBlock(0, 0, {0, 3, 4, 2, 0, 0, 1, 2, 3, 0, 0, 0, stage});
    // The read as a whole still succeeds; only the stage is refused, and 1 stays both in the
    // driver and in the saved file.
    EXPECT_EQ(f.driver->ReadSettings(), kStatusSuccess);
    EXPECT_EQ(f.driver->currentStage(), 1) << int{stage};
    EXPECT_EQ(f.SavedDevice()["DPIStages"]["StageActive"].asInt(), 1) << int{stage};
  }
}

}  // namespace
}  // namespace tavlin::devices::testing
