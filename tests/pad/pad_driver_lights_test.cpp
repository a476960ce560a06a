// The pad's lights as the simulated pad receives them, its preview thread (what it shares with the mouse's
// is in devices/light_preview_test.cpp) and its power record.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devices/light_streamer.h"
#include "pad_fixture.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;

void SetLight(MousePadDriver& driver, const profiles::LightInfoRecord& light) {
  driver.SetLightSettings(light);
}

TEST(PadStreaming, ModeElevenSendsTheLightsToThePad) {
  PadFixture f;
  f.driver->InitialSync();  // reads the information block the frame size comes from
  f.driver->StopPreview();  // the test paints the lights itself
  SetLight(*f.driver, PadLight(MousePadDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  for (std::size_t i = 0; i < 15; ++i)
    f.driver->SetLightEntry(
        i, lighting::LightEntry(static_cast<uint8_t>(10 * i), 200, 255, i == 3 ? 128 : 255).Packed());

  f.driver->TickLights();

  const std::vector<uint8_t> frame = f.pad().ReadMemory(sim::Region::LightFrame, 0, 48);
  for (std::size_t i = 0; i < 15; ++i) {
    const uint8_t brightness = i == 3 ? 128 : 255;
    EXPECT_EQ(frame[3 * i], lighting::ScaleBrightness(static_cast<uint8_t>(10 * i), brightness)) << i;
    EXPECT_EQ(frame[3 * i + 1], lighting::ScaleBrightness(200, brightness)) << i;
    EXPECT_EQ(frame[3 * i + 2], lighting::ScaleBrightness(255, brightness)) << i;
  }
  EXPECT_EQ(frame[45], 0);                    // nothing beyond the 15 lights
  EXPECT_EQ(f.pad().CommandCount(0x12), 2u);  // 45 bytes in packets of 24
}

TEST(PadStreaming, AFrameThePadHoldsIsNotSentAgainUntilItMayHaveLostIt) {
  PadFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();  // the test paints the lights itself
  SetLight(*f.driver, PadLight(MousePadDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  const auto tick = [&](uint8_t red) {
    f.driver->SetLightEntry(0, lighting::LightEntry(red, 0, 0, 255).Packed());
    f.driver->TickLights();
    return f.pad().CommandCount(0x12);
  };
  EXPECT_EQ(tick(100), 2u);  // a frame is two packets
  EXPECT_EQ(tick(100), 2u);  // still colours: nothing more
  EXPECT_EQ(tick(101), 4u);
  EXPECT_EQ(f.pad().ReadMemory(sim::Region::LightFrame, 0, 1)[0], lighting::ScaleBrightness(101, 255));
  f.driver->InitialSync();  // back after an unplug: the pad may have forgotten the frame
  f.driver->StopPreview();
  SetLight(*f.driver, PadLight(MousePadDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));  // the profile's were read
  EXPECT_EQ(tick(101), 6u);
}

TEST(PadStreaming, NothingIsStreamedOutsideModeElevenOrWithoutLightControl) {
  struct Case {
    const char* name;
    uint8_t mode;
    bool lightControl;
  };
  for (const Case& c : {Case{"static", 3, true}, Case{"mode 11 without light control", 11, false}}) {
    SCOPED_TRACE(c.name);
    PadFixture f;
    SetLight(*f.driver, PadLight(c.mode, 4, 2, 0, 255, 255, 255));
    f.driver->SetLightControl(c.lightControl);
    f.driver->SetLightEntry(0, lighting::LightEntry(255, 255, 255, 255).Packed());
    f.driver->TickLights();
    EXPECT_EQ(f.pad().CommandCount(0x12), 0u);
    EXPECT_EQ(f.pad().ReadMemory(sim::Region::LightFrame, 0, 3), std::vector<uint8_t>(3, 0));
  }
}

TEST(PadStreaming, ASlowLinkIsGivenUpAfterTwoSlowSendsInARow) {
  PadFixture f;
  SetLight(*f.driver, PadLight(MousePadDriver::kModeHostStreaming, 4, 2, 0, 0, 0, 0));
  // 300 ms a report: a 45-byte frame (two packets) takes over 500 ms.
  f.pad().SetLatency(sim::Connection::Cable, 300ms);
  f.driver->SetLightEntry(0, lighting::LightEntry(1, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_FALSE(f.driver->streamingGivenUp());
  f.driver->SetLightEntry(0, lighting::LightEntry(2, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_TRUE(f.driver->streamingGivenUp());
  f.pad().SetLatency(sim::Connection::Cable, 0ms);
  const uint64_t sent = f.pad().CommandCount(0x12);
  f.driver->SetLightEntry(0, lighting::LightEntry(3, 0, 0, 255).Packed());  // a new frame
  f.driver->TickLights();
  EXPECT_EQ(f.pad().CommandCount(0x12), sent);
}

TEST(PadStreaming, FrameCoversTheKeyPositionsAndAtLeastEveryLight) {
  lighting::LightEntries lights(2);
  lights.Set(0, lighting::LightEntry(255, 0, 0, 255));  // x 255 / 256
  lights.Set(1, lighting::LightEntry(0, 255, 0, 128));
  EXPECT_EQ(LightStreamer::BuildFrame(lights, 9), (std::vector<uint8_t>{254, 0, 0, 0, 127, 0, 0, 0, 0}));
  EXPECT_EQ(LightStreamer::BuildFrame(lights, 4), (std::vector<uint8_t>{254, 0, 0, 0}));
  PadFixture f;
  EXPECT_EQ(f.driver->StreamFrameBytes(), 45u);
}

TEST(PadPreview, StillLightsLeaveThePreviewAsleep) {
  PadFixture f;
  f.WriteProfile(PadLight(3, 4, 2, 0, 0, 255, 0));  // static green
  f.driver->InitialSync();
  const uint32_t green = lighting::LightEntry(0, 255, 0, 255).Packed();
  ASSERT_TRUE(Eventually([&] { return f.driver->GetLightEntry(0) == green; }));
  const uint64_t passes = f.driver->previewPasses();
  // A pass is due only when something changes; ask for one and it comes, one.
  SetLight(*f.driver, PadLight(3, 4, 2, 0, 255, 0, 0));
  const uint32_t red = lighting::LightEntry(255, 0, 0, 255).Packed();
  ASSERT_TRUE(Eventually([&] { return f.driver->GetLightEntry(0) == red; }));
  f.driver->StopPreview();
  EXPECT_LE(f.driver->previewPasses(), passes + 2);
}

TEST(PadPreview, RestsWhileTheLightingIsSynchronisedAndWhileThePadIsAway) {
  PadFixture f;
  f.WriteProfile(PadLight(3, 4, 2, 0, 0, 0, 255));
  f.driver->SetSyncedLighting(true);
  f.driver->InitialSync();
  const uint32_t synced = lighting::LightEntry(1, 2, 3, 4).Packed();
  for (std::size_t i = 0; i < 15; ++i) f.driver->SetLightEntry(i, synced);
  // The synchronisation's colours stay while it drives the pad.
  ASSERT_TRUE(Eventually([&] { return f.driver->previewPasses() >= 1; }));
  EXPECT_EQ(f.driver->GetLightEntry(7), synced);
  // Reading the pad's own settings ends that and the pad's mode shows again.
  f.SetPadBlock(0, {0, 3, 4, 2, 0, 0, 0, 0, 255});
  f.driver->SyncFromDevice();
  ASSERT_TRUE(Eventually(
      [&] { return f.driver->GetLightEntry(7) == lighting::LightEntry(0, 0, 255, 255).Packed(); }));

  f.driver->connection().Disconnect();
  const uint64_t passes = f.driver->previewPasses();
  SetLight(*f.driver, PadLight(8, 4, 2, 0, 0, 0, 0));
  ASSERT_TRUE(Eventually([&] { return f.driver->previewPasses() > passes; }));
  EXPECT_NE(f.driver->GetLightEntry(7), 0u);  // away: the lights are left as they were
}

TEST(PadPreview, RestsWhileNobodyLooksAndCatchesUpWhenTheWindowComesToFront) {
  PadFixture f;
  f.WriteProfile(PadLight(3, 4, 2, 0, 0, 0, 255));  // static blue
  f.driver->InitialSync();
  const uint32_t blue = lighting::LightEntry(0, 0, 255, 255).Packed();
  ASSERT_TRUE(Eventually([&] { return f.driver->GetLightEntry(0) == blue; }));

  f.driver->SetEffectiveFocus(false);
  const uint64_t passes = f.driver->previewPasses();
  SetLight(*f.driver, PadLight(3, 4, 2, 0, 255, 0, 0));  // static red, while the window is away
  ASSERT_TRUE(Eventually([&] { return f.driver->previewPasses() > passes; }));
  EXPECT_EQ(f.driver->GetLightEntry(0), blue);  // the pass woke and went back to sleep

  f.driver->SetEffectiveFocus(true);
  const uint32_t red = lighting::LightEntry(255, 0, 0, 255).Packed();
  EXPECT_TRUE(Eventually([&] { return f.driver->GetLightEntry(0) == red; }));
}

TEST(PadPower, TheCableRecordGoesToThePowerDisplay) {
  PadFixture f;
  f.pad().SetPower(57, 2);
  f.pad().WriteMemory(sim::Region::Status, 5, std::vector<uint8_t>{3});  // a phone of type 3 on the pad
  f.driver->PollPower();
  ASSERT_TRUE(f.page.power);
  EXPECT_EQ((*f.page.power)[0], 57);
  EXPECT_EQ((*f.page.power)[1], 2);
  EXPECT_EQ((*f.page.power)[3], 0);
  EXPECT_EQ((*f.page.power)[5], 3);
}

TEST(PadPower, AFailedReadLeavesTheDisplayAlone) {
  PadFixture f(PadDriverOptions{}, /*connect=*/false);
  f.driver->PollPower();
  EXPECT_FALSE(f.page.power);
  EXPECT_TRUE(f.driver->IsWirelessOnline());
}

}  // namespace
}  // namespace tavlin::devices::testing
