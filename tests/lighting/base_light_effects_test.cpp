// The base light effects, seen through the light entries they write.
#include "lighting/base_light_effects.h"

#include <gtest/gtest.h>

#include <set>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

using testing::AllLightsAre;
using testing::Settings;

// Every test builds a LightState with this many entries, and AllLightsAre checks each entry, so
// all of them must agree.
constexpr std::size_t kLights = 15;

TEST(StepBreathingCycle, ColourfulChangesColourOnlyWhenTheBreathStartsAgain) {
  LightState state(kLights);
  // Level 4 gives the full table brightness of 255, as the StepStatic table below shows, and the
  // direction argument 1 walks forward.
  const auto settings = Settings(4, 0, 1, 1);
  std::vector<Rgb> colourByBreath;
  Rgb previous = {};
  // This is twelve breaths of 128 steps each.
  for (int step = 1; step <= 12 * 128; ++step) {
    StepBreathingCycle(state, settings);
    const LightEntry light = state.entries.Get(0);
    ASSERT_TRUE(AllLightsAre(state.entries, light));
    // The breath position is the step count mod 128, so step 128 reads curve position 0 again.
    ASSERT_EQ(light.brightness, ScaleBrightness(BreathingCurve(static_cast<std::size_t>(step % 128)), 255));
    if (step % 128 == 0) {
      colourByBreath.push_back(light.colour());
    } else if (step > 1) {
      // Step 1 is skipped because previous still holds the zero Rgb, not a colour that was shown.
      ASSERT_EQ(light.colour(), previous) << "colour changed mid-breath at step " << step;
    }
    previous = light.colour();
  }
  // Every breath 16 wheel entries on; after twelve breaths the wheel is round and never past it.
  ASSERT_EQ(colourByBreath.size(), 12u);
  for (std::size_t breath = 0; breath < 12; ++breath) {
    // Breath b expects wheel index 16(b + 1) mod 192: breath 0 gives 16, and breath 11 gives 192
    // mod 192 = 0.
    EXPECT_EQ(colourByBreath[breath], kHueWheel[(16 * (breath + 1)) % 192]) << "breath " << breath;
  }
  // Twelve breaths of 16 entries make 192, so the index has wrapped back to 0.
  EXPECT_EQ(state.progress.colourIndex, 0);
}

TEST(StepBreathingCycle, SingleColourBreathesAtTheLevelsBrightness) {
  LightState state(kLights);
  const auto settings = Settings(2, 0, 1, 0, {90, 60, 30});
  // Starting at phase 62 means a single step lands on phase 63.
  state.progress.phase = 62;
  StepBreathingCycle(state, settings);  // phase 63: the top of the breath
  // The expected brightness is 255 × 135 / 256 = 134 in integer arithmetic: the level-2 table
  // value 135 scaled by the top of the curve.
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(90, 60, 30, 255 * 135 / 256)));
}

TEST(StepBreathingFourColours, StepsThroughTheFixedColoursOnePerBreath) {
  LightState state(kLights);
  const auto settings = Settings(4, 0, 0, 0);  // backward: the breath starts again every 128 steps too
  for (int breath = 1; breath <= 5; ++breath) {
    for (int step = 0; step < 128; ++step) StepBreathingFourColours(state, settings);
    // The last light is read so the check covers the end of the entries; after breath 4 the colour
    // index is 4 mod 4 = 0.
    EXPECT_EQ(state.entries.Get(kLights - 1).colour(), FixedColour(static_cast<std::size_t>(breath % 4)))
        << "breath " << breath;
  }
}

TEST(StepStatic, ShowsTheUsersColourAtTheTableBrightness) {
  // The pairs are {level, expected brightness}. Level 9 gives the same 255 as level 4, and level 0
  // gives a dark 0.
  const std::pair<uint8_t, uint8_t> levels[] = {{0, 0}, {1, 80}, {3, 195}, {4, 255}, {9, 255}};
  for (const auto& [level, brightness] : levels) {
    LightState state(kLights);
    StepStatic(state, Settings(level, 0, 0, 1, {1, 2, 3}));
    EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(1, 2, 3, brightness))) << "level " << int{level};
  }
}

TEST(StepSpectrum, WalksTheWheelInTheSettingsDirection) {
  struct Case {
    uint8_t direction;
    std::size_t firstHue;
    std::size_t secondHue;
  };
  // Going forward from index 0 reads hues 1 then 2. Going backward wraps 0 to 191 and then 190.
  for (const Case c : {Case{1, 1, 2}, Case{0, 191, 190}}) {
    LightState state(kLights);
    const auto settings = Settings(3, 0, c.direction, 0);
    StepSpectrum(state, settings);
    EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[c.firstHue], 195)));
    StepSpectrum(state, settings);
    EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[c.secondHue], 195)));
  }
}

// Calls a blink step every 10 ms for `durationMs` and returns the times the lights changed.
template <typename StepFn>
std::vector<TickMs> ToggleTimes(StepFn step, LightState& state, TickMs start, TickMs durationMs) {
  std::vector<TickMs> toggles;
  // Starting from blinkOn means the first call's toggle counts whenever it changes the state.
  bool wasOn = state.progress.blinkOn;
  for (TickMs offset = 0; offset < durationMs; offset += 10) {
    const TickMs now = start + offset;
    step(now);
    // Only light 0 is sampled, and any nonzero brightness counts as on.
    const bool on = state.entries.Get(0).brightness != 0;
    if (on != wasOn) toggles.push_back(now);
    wasOn = on;
  }
  return toggles;
}

TEST(StepBlinkCycle, TogglesEveryPeriodOfTheSpeed) {
  // The pairs are {speed, expected period}: each speed step shortens the period by 400 ms.
  const std::pair<uint8_t, TickMs> cases[] = {{0, 1600}, {1, 1200}, {2, 800}, {3, 400}, {4, 200}};
  for (const auto& [speed, period] : cases) {
    LightState state(kLights);
    const auto settings = Settings(4, speed, 1, 0);
    // Ten periods of 10 ms samples give about ten toggles, and the next line asks for at least
    // five.
    const auto toggles =
        ToggleTimes([&](TickMs now) { StepBlinkCycle(state, settings, now); }, state, 50000, 10 * period);
    ASSERT_GE(toggles.size(), 5u) << "speed " << int{speed};
    // The gaps match the period exactly because every period is a multiple of the 10 ms sampling
    // step.
    for (std::size_t i = 1; i < toggles.size(); ++i) EXPECT_EQ(toggles[i] - toggles[i - 1], period);
  }
}

TEST(StepBlinkCycle, IsDarkWhileOffAndTakesTheNextWheelColourEachToggle) {
  LightState state(kLights);
  const auto settings = Settings(4, 4, 1, 1);
  StepBlinkCycle(state, settings, 10000);  // first toggle: on, wheel 16
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[16], 255)));
  // 10199 is 199 ms after the first toggle, one short of speed 4's 200 ms period.
  StepBlinkCycle(state, settings, 10199);  // not yet due
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[16], 255)));
  StepBlinkCycle(state, settings, 10200);  // off
  EXPECT_TRUE(AllLightsAre(state.entries, kLightOff));
  // Index 16 becomes 48 over two toggles of 16 each, one of which is the dark one.
  StepBlinkCycle(state, settings, 10400);  // on again, wheel 48
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[48], 255)));
}

TEST(StepBlinkCycle, KeepsItsTimingAcrossTheTickCountWrap) {
  LightState state(kLights);
  const auto settings = Settings(4, 4, 1, 0);
  const auto toggles = ToggleTimes([&](TickMs now) { StepBlinkCycle(state, settings, now); }, state,
                                   TickMs{0xFFFFFF00}, 1000);  // wraps past 0 after 256 ms
  ASSERT_GE(toggles.size(), 4u);
  for (std::size_t i = 1; i < toggles.size(); ++i)
    EXPECT_EQ(static_cast<TickMs>(toggles[i] - toggles[i - 1]), 200u);
}

TEST(StepBlinkFourColours, ShowsTheFixedColoursInTurn) {
  LightState state(kLights);
  const auto settings = Settings(4, 4, 1, 0);
  std::vector<Rgb> shown;
  // Stepping every 200 ms matches speed 4's period, so each call toggles, and colours are only
  // collected while the lights are on.
  for (TickMs now = 10000; shown.size() < 5; now += 200) {
    StepBlinkFourColours(state, settings, now);
    if (state.progress.blinkOn) shown.push_back(state.entries.Get(3).colour());
  }
  // Each time it lights it shows the next colour, so all four are seen.
  EXPECT_EQ(shown, (std::vector<Rgb>{FixedColour(1), FixedColour(2), FixedColour(3), FixedColour(0),
                                     FixedColour(1)}));
}

TEST(LightsOff, DarkensEveryLight) {
  LightState state(kLights);
  // The marker fill makes sure LightsOff has to overwrite every entry.
  state.entries.Fill(testing::kMarker);
  LightsOff(state);
  EXPECT_TRUE(AllLightsAre(state.entries, kLightOff));
}

}  // namespace
}  // namespace tavlin::lighting
