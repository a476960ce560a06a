// The light list: single lights with their own small effect on top of the light mode.
#include "lighting/light_list_player.h"

#include <gtest/gtest.h>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_levels.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

using testing::Entry;
using testing::kMarker;

constexpr std::size_t kLights = 15;
constexpr uint8_t kBreathing = 0, kSteady = 1, kBlinking = 2, kCycle = 3, kOff = 4;
constexpr TickMs kStart = 100000;

// Lights start as kMarker so a light no effect wrote stays visible; Replace hands the player the
// lights too, because replacing also draws the first pass at now.
class LightList : public ::testing::Test {
 protected:
  LightList() { lights.Fill(kMarker); }
  void Replace(std::vector<profiles::LightModeEntry> entries, TickMs now = kStart) {
    player.ReplaceList(std::move(entries), lights, now);
  }
  void Apply(TickMs now = kStart) { player.ApplyLightList(lights, now); }

  LightEntries lights{kLights};
  LightListPlayer player;
};

TEST_F(LightList, BlinkingTogglesEveryPeriodOfItsSpeed) {
  // Speeds 0, 2 and 4 give 1600, 800 and 200 ms, and speed 20 stays at 200; brightness setting 3
  // shows as 195.
  const std::pair<uint8_t, TickMs> cases[] = {{0, 1600}, {2, 800}, {4, 200}, {20, 200}};
  for (const auto& [speed, period] : cases) {
    lights.Fill(kMarker);
    Replace({Entry(kBlinking, speed, {1, 2, 3}, 3)});
    EXPECT_EQ(lights.Get(0), LightEntry(1, 2, 3, 195)) << "on after the first pass, speed " << int{speed};
    std::vector<TickMs> toggles;
    bool wasOn = true;
    // Sampling every 10 ms over eight periods from an on start sees seven toggles, the first at
    // kStart + period; for speed 4 they fall at 100200, 100400, ... 101400.
    for (TickMs now = kStart + 10; now < kStart + 8 * period; now += 10) {
      Apply(now);
      const bool on = lights.Get(0).brightness != 0;
      if (on != wasOn) toggles.push_back(now);
      wasOn = on;
    }
    ASSERT_EQ(toggles.size(), 7u) << "speed " << int{speed};
    EXPECT_EQ(toggles[0], kStart + period);
    for (std::size_t i = 1; i < toggles.size(); ++i) EXPECT_EQ(toggles[i] - toggles[i - 1], period);
  }
}

TEST_F(LightList, ColourfulBlinkingMoves14WheelColoursPerToggle) {
  // With multiColor set, each toggle moves 14 wheel places: on at 14, off at the next toggle, on
  // again at 42.
  Replace({Entry(kBlinking, 4, {1, 2, 3}, 4, 1)});
  EXPECT_EQ(lights.Get(0), LightEntry(kHueWheel[14], 255));
  Apply(kStart + 200);
  EXPECT_EQ(lights.Get(0), kLightOff);
  Apply(kStart + 400);
  EXPECT_EQ(lights.Get(0), LightEntry(kHueWheel[42], 255));
}

TEST_F(LightList, BreathingAtSpeed0Takes32PassesPerBreath) {
  Replace({Entry(kBreathing, 0, {0, 0, 255}, 4)});  // the first pass: position 4
  std::vector<int> darkPasses;
  for (int pass = 1; pass <= 100; ++pass) {
    Apply();
    const LightEntry light = lights.Get(0);
    // Replace drew position 4 and each pass adds 4 modulo 128, so pass n sits at 4(n + 1) % 128;
    // the light is dark where that is 0, at passes 31, 63 and 95.
    const std::size_t position = static_cast<std::size_t>((4 * (pass + 1)) % 128);
    ASSERT_EQ(light, LightEntry(0, 0, 255, ScaleBrightness(BreathingCurve(position), 255)))
        << "pass " << pass;
    if (light.brightness == 0) darkPasses.push_back(pass);
  }
  EXPECT_EQ(darkPasses, (std::vector<int>{31, 63, 95}));
}

TEST_F(LightList, ColourfulBreathingTakesTheNextWheelColourEachBreathAndGoesRoundTheWheel) {
  // Replace draws breath 1 and each pass draws one more, so pass k shows wheel colour k % 192,
  // going from 191 back to 0.
  Replace({Entry(kBreathing, 124, {0, 0, 255}, 4, 1)});  // stride 128: every pass is a new breath
  EXPECT_EQ(lights.Get(0).colour(), kHueWheel[1]);
  for (std::size_t breath = 2; breath <= 200; ++breath) {
    Apply();
    ASSERT_EQ(lights.Get(0).colour(), kHueWheel[breath % 192]) << "breath " << breath;
  }
}

TEST_F(LightList, ColourCycleMovesOneWheelColourEveryPeriodOfPasses) {
  // Pass n shows wheel colour (n / 6) % 192, so passes 1 to 5 show colour 0 and passes 6 to 11
  // colour 1; the loop runs past 192 x 6 = 1152 to see the wheel wrap, at brightness 135 for
  // setting 2.
  Replace({Entry(kCycle, 1, {}, 2)});  // period 6: the first pass counts 1
  EXPECT_EQ(lights.Get(0), LightEntry(kHueWheel[0], 135));
  for (int pass = 2; pass <= 6 * 192 + 6; ++pass) {
    Apply();
    ASSERT_EQ(lights.Get(0), LightEntry(kHueWheel[static_cast<std::size_t>(pass / 6) % 192], 135)) << pass;
  }
}

TEST_F(LightList, EachModeWritesOnlyItsOwnLight) {
  const std::vector<profiles::LightModeEntry> entries = {
      Entry(kSteady, 0, {9, 8, 7}, 1),        // 0: steady
      Entry(kOff, 0),                         // 1: off
      Entry(kBreathing, 0, {}, 4, 0, 0),      // 2: breathing, not in the profile: untouched
      Entry(kCycle, 0, {}, 4, 0, 0),          // 3: colour cycle, not in the profile: untouched
      Entry(5, 0),                            // 4: unknown mode: untouched
      Entry(kSteady, 0, {1, 1, 1}, 4, 0, 0),  // 5: steady needs no presence flag
      profiles::LightModeEntry{},             // 6: a null element: untouched
  };
  Replace(entries);
  Apply();
  // Light 7 has no entry, so it keeps kMarker; steady at setting 1 gives 80 and steady at setting
  // 4 gives 255.
  const LightEntry expected[] = {LightEntry(9, 8, 7, 80),  kLightOff, kMarker, kMarker, kMarker,
                                 LightEntry(1, 1, 1, 255), kMarker,   kMarker};
  for (std::size_t light = 0; light < std::size(expected); ++light) {
    EXPECT_EQ(lights.Get(light), expected[light]) << "light " << light;
  }
}

TEST_F(LightList, AListLongerThanTheLightsWritesOnlyExistingLights) {
  // The player keeps at most kMaxLights entries and writes only the 15 lights there are, never
  // growing them.
  std::vector<profiles::LightModeEntry> entries(200, Entry(kSteady, 0, {3, 3, 3}));
  Replace(entries);
  Apply();
  EXPECT_EQ(player.EntryCount(), kMaxLights);
  EXPECT_EQ(lights.Get(kLights - 1), LightEntry(3, 3, 3, 255));
  EXPECT_EQ(lights.size(), kLights);
}

TEST_F(LightList, ReplacingTheListStartsEveryEffectAgain) {
  Replace({Entry(kBreathing, 0, {0, 0, 255}, 4)});
  for (int i = 0; i < 10; ++i) Apply();
  // A new list restarts at the first pass, position 4, whatever the old list had reached; an empty
  // list then leaves every light as it was.
  Replace({Entry(kBreathing, 0, {0, 0, 255}, 4)});
  EXPECT_EQ(lights.Get(0), LightEntry(0, 0, 255, ScaleBrightness(BreathingCurve(4), 255)));
  Replace({});
  lights.Fill(kMarker);
  Apply();
  EXPECT_EQ(lights.Get(0), kMarker);
}

}  // namespace
}  // namespace tavlin::lighting
