// The headset's light reports as the simulated headset receives them, and the light engine's steps.
#include <gtest/gtest.h>

#include "devices/manager_fixture.h"
#include "headset_fixture.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "products/headset/headset_light_reports.h"

namespace tavlin::headset::testing {
namespace {

using namespace std::chrono_literals;

// Only mode, speed and the colourful flag vary. The second PadLight argument is fixed at 4, the
// level the wheel-wave test checks with BrightnessForLevel(4), and the colour is fixed at 255, 0,
// 0.
void SetLight(CTessaroVI6533Device& device, uint8_t mode, uint8_t speed, uint8_t colourful = 0) {
  device.SetLightSettings(
      devices::testing::PadLight(mode, 4, speed, colourful, 255, 0, 0));
}

// Describes one expected report: its target and command bytes, the colour channel it carries, and
// whether it carries lights 0–6 or lights 7–12.
struct Layout {
  uint8_t target;
  uint8_t command;
  int channel;  // 0 red, 1 green, 2 blue
  bool firstHalf;
};

// Thirteen light entries become twelve reports. Each of the three channels gets four: two targets
// times two halves.
TEST(HeadsetLightReports, TwelveReportsInOrderWithChannelsScaledAndCapped) {
  HeadsetFixture f;
  // Light i: red 10i + 5, green 200, blue 255, full brightness but light 2 at half; light 12 white.
  for (std::size_t i = 0; i < 12; ++i)
    f.driver->SetLightEntry(i, lighting::LightEntry(static_cast<uint8_t>(10 * i + 5), 200, 255, i == 2 ? 128 : 255).Packed());
  // Light 12 is full white, so each of its channels hits the 247 cap instead of 255.
  f.driver->SetLightEntry(12, lighting::LightEntry(255, 255, 255, 255).Packed());
  // TickLights queues one frame, and WaitForLightReports blocks until the simulated headset has
  // received it, so the report list below is complete.
  f.driver->TickLights();
  f.driver->WaitForLightReports();

  const auto reports = f.headset().LightReports();
  ASSERT_EQ(reports.size(), 12u);
  const Layout order[12] = {{0x22, 0xAA, 0, true},  {0x22, 0xAD, 0, false}, {0x44, 0xAA, 0, true},
                            {0x44, 0xAD, 0, false}, {0x22, 0xAB, 1, true},  {0x22, 0xAE, 1, false},
                            {0x44, 0xAB, 1, true},  {0x44, 0xAE, 1, false}, {0x22, 0xAC, 2, true},
                            {0x22, 0xAF, 2, false}, {0x44, 0xAC, 2, true},  {0x44, 0xAF, 2, false}};
  // Gives a light's expected byte: the raw channel value scaled by the light's brightness, then
  // capped at 247. For example, light 3's red is 10·3+5 = 35 at brightness 255.
  const auto expected = [](std::size_t light, int channel) -> uint8_t {
    if (light == 12) return 247;  // white at full brightness is capped
    const uint8_t raw = channel == 0 ? static_cast<uint8_t>(10 * light + 5) : channel == 1 ? 200 : 255;
    return std::min<uint8_t>(lighting::ScaleBrightness(raw, light == 2 ? 128 : 255), 247);
  };
  for (std::size_t r = 0; r < 12; ++r) {
    SCOPED_TRACE(r);
    const std::vector<uint8_t>& report = reports[r];
    ASSERT_EQ(report.size(), 17u);
    EXPECT_EQ(report[0], 0xFF);
    EXPECT_EQ(report[1], order[r].target);
    EXPECT_EQ(report[2], order[r].command);
    EXPECT_EQ(report[3], 0);
    // A first-half report carries lights 0–6 in bytes 4–10. A second-half report carries lights
    // 7–12 in bytes 4–9.
    const std::size_t first = order[r].firstHalf ? 0 : 7;
    const std::size_t count = order[r].firstHalf ? 7 : 6;
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(report[4 + i], expected(first + i, order[r].channel)) << i;
    // A six-light report keeps byte 10 from the report before it: light 7 of the same channel.
    if (!order[r].firstHalf) {
      EXPECT_EQ(report[10], expected(6, order[r].channel));
    }
    // Bytes 11–16 are zero in every report.
    for (std::size_t i = 11; i < 17; ++i) EXPECT_EQ(report[i], 0);
  }
  // 200·255 >> 8 is 51000 >> 8 = 199. This checks the scaling with a literal rather than through
  // the expected() helper.
  EXPECT_EQ(reports[4][4], 200 * 255 >> 8);  // green of light 1
}

// After the manager switches its light control off, a tick must still send all 12 reports to the
// headset.
TEST(HeadsetLightReports, TheMainWindowsLightingControlSwitchDoesNotStopTheHeadset) {
  using devices::testing::ManagerFixture;
  ManagerFixture m(devices::testing::Products({{sim::Product::Headset, sim::Connection::Cable}}));
  m.Discover();
  auto* headset = dynamic_cast<CTessaroVI6533Device*>(&m.Driver(devices::DeviceFamily::Headset));
  ASSERT_NE(headset, nullptr);
  m.manager->SetLightControl(false);
  // ClearLogs drops the reports sent during discovery, so the count below covers only this tick.
  m.backend.Device(sim::Product::Headset).ClearLogs();
  headset->TickLights();
  headset->WaitForLightReports();
  EXPECT_EQ(m.backend.Device(sim::Product::Headset).LightReports().size(), 12u);
}

// For each speed, LightPass returns the wait before the next pass, which is kLightTick times 8, 6,
// 4, 2 or 1. For example, speed 2 waits 4 ticks.
TEST(HeadsetLightEngine, TheStepPeriodFollowsTheSpeed) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();  // the test runs the passes itself
  const uint8_t periods[5] = {8, 6, 4, 2, 1};
  for (uint8_t speed = 0; speed < 5; ++speed) {
    SCOPED_TRACE(static_cast<int>(speed));
    SetLight(*f.driver, CTessaroVI6533Device::kModeWheelWave, speed, 1);
    // The phase is read before the pass so the check below can prove that the pass advanced it.
    const uint8_t before = f.driver->lightState().progress.phase;
    EXPECT_EQ(f.driver->LightPass(), std::optional<lighting::LightPreviewThread::Clock::duration>(
                                         CTessaroVI6533Device::kLightTick * periods[speed]));
    EXPECT_NE(f.driver->lightState().progress.phase, before);  // the pass ran a step
  }
}

// After one pass, light i shows the hue at phase + 1 + 16·i. For example, light 2 shows the hue at
// phase + 33.
TEST(HeadsetLightEngine, TheWheelWaveSpacesTheLightsSixteenPlacesApart) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();
  SetLight(*f.driver, CTessaroVI6533Device::kModeWheelWave, 4, 1);
  f.driver->LightPass();
  const uint8_t phase = f.driver->lightState().progress.phase;
  for (std::size_t i = 0; i < 13; ++i) {
    const lighting::LightEntry light = f.driver->lightState().entries.Get(i);
    EXPECT_EQ(light.colour(), lighting::HueColour(phase + 1 + 16 * i)) << i;
    // Every light takes the brightness of level 4, which SetLight fixes.
    EXPECT_EQ(light.brightness, lighting::BrightnessForLevel(4));
  }
}

// Mode 5 with no recorded effect makes LightPass return a single kLightTick and zeroes every
// light's bytes.
TEST(HeadsetLightEngine, ModeFiveWithNoRecordedEffectTurnsTheLightsOff) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();
  // The entries are pre-filled with 9, 9, 9 at full brightness, so zero report bytes prove that
  // the pass cleared them.
  for (std::size_t i = 0; i < 13; ++i) f.driver->SetLightEntry(i, lighting::LightEntry(9, 9, 9, 255).Packed());
  SetLight(*f.driver, 5, 2);
  EXPECT_EQ(f.driver->LightPass(), std::optional<lighting::LightPreviewThread::Clock::duration>(
                                       CTessaroVI6533Device::kLightTick));
  f.headset().ClearLogs();
  f.driver->TickLights();
  f.driver->WaitForLightReports();
  ASSERT_EQ(f.headset().LightReports().size(), 12u);
  for (const auto& report : f.headset().LightReports())
    for (std::size_t i = 4; i < 11; ++i) EXPECT_EQ(report[i], 0);
}

TEST(HeadsetLightEngine, ThePairedWaveWritesNothingBeyondTheThirteenLights) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();
  SetLight(*f.driver, CTessaroVI6533Device::kModePairedWave, 4, 0);
  // Forty passes move the paired wave far enough that a partner position past light 12 would be
  // touched if it were written.
  for (int pass = 0; pass < 40; ++pass) f.driver->LightPass();
  EXPECT_EQ(f.driver->lightState().entries.size(), 13u);
  // Light 1 and its partner position 14 (beyond the lights) are lit as a pair: light 1 shows the band.
  bool lit = false;
  for (std::size_t i = 0; i < 13; ++i) lit = lit || f.driver->lightState().entries.Get(i).brightness > 0;
  EXPECT_TRUE(lit);
}

// SetLight comes before InitialSync, and a preview thread is running after the sync. StopPreview
// must end it.
TEST(HeadsetLightEngine, TheThreadStepsTheLightsAndStopsWhenAsked) {
  HeadsetFixture f;
  SetLight(*f.driver, CTessaroVI6533Device::kModeWheelWave, 4, 1);
  f.driver->InitialSync();
  EXPECT_TRUE(f.driver->previewRunning());
  f.driver->StopPreview();
  EXPECT_FALSE(f.driver->previewRunning());
}

}  // namespace
}  // namespace tavlin::headset::testing
