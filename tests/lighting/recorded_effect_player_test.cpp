// The recorded-effect player: timed steps played one after the other into the light entries.
#include "lighting/recorded_effect_player.h"

#include <gtest/gtest.h>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

using testing::AllLightsAre;
using testing::kMarker;
using testing::Step;

constexpr std::size_t kLights = 15;
constexpr uint8_t kSteady = 1;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// The player keeps its step index, start time and phases between calls, so each Play is one pass
// at tick `now`. Device speed is 0 unless a test passes one.
class RecordedEffect : public ::testing::Test {
 protected:
  void Play(TickMs now, uint8_t deviceSpeed = 0) { player.PlayRecordedEffect(state, deviceSpeed, now); }
  Rgb Shown() const { return state.entries.Get(0).colour(); }

  LightState state{kLights};
  RecordedEffectPlayer player;
};

// With no steps, every pass turns all lights off. This also holds after a non-empty list is
// replaced by an empty one.
TEST_F(RecordedEffect, AnEmptyEffectTurnsEveryLightOffOnEveryPass) {
  for (TickMs now : {1000u, 1001u, 5000u}) {
    state.entries.Fill(kMarker);
    Play(now);
    EXPECT_TRUE(AllLightsAre(state.entries, kLightOff)) << now;
  }
  player.ReplaceSteps({Step(kSteady, 4, 100, kRed)});
  player.ReplaceSteps({});
  state.entries.Fill(kMarker);
  Play(6000);
  EXPECT_TRUE(AllLightsAre(state.entries, kLightOff));
}

TEST_F(RecordedEffect, StepsFollowEachOtherWhenMoreThanTheirTimeHasPassed) {
  player.ReplaceSteps(
      {Step(kSteady, 4, 100, kRed), Step(kSteady, 4, 50, kGreen), Step(kSteady, 4, 0, kBlue)});
  struct Pass {
    TickMs now;
    Rgb shown;
    std::size_t stepAfter;
  };
  // Trace: red starts at 1000, and at 1100 only 100 ms have passed, so red stays. At 1101 the
  // index moves to 1, yet that pass still shows red, and green's time counts from 1101, so it ends
  // only after 1151. The second pass at 1152 shows blue. At 1153, 1 ms exceeds Time 0, so the list
  // wraps to red.
  const Pass passes[] = {
      {1000, kRed, 0},   {1100, kRed, 0},    // exactly "Time" is not more than it
      {1101, kRed, 1},   {1151, kGreen, 1},  // the next step's time counts from its start
      {1152, kGreen, 2},                     //
      {1152, kBlue, 2},  {1153, kBlue, 0},   // "Time" 0 ends after the first millisecond
      {1154, kRed, 0},                       // and the list starts again
  };
  for (const Pass& pass : passes) {
    Play(pass.now);
    EXPECT_EQ(Shown(), pass.shown) << "at " << pass.now;
    EXPECT_EQ(player.CurrentStepIndex(), pass.stepAfter) << "at " << pass.now;
  }
}

// After its only step ends, the index wraps back to 0, so the same green step restarts and the
// lights stay green at full brightness.
TEST_F(RecordedEffect, AOneStepEffectPlaysThatStepForever) {
  player.ReplaceSteps({Step(kSteady, 4, 30, kGreen)});
  for (TickMs now = 0; now < 2000; now += 7) {
    Play(now);
    ASSERT_EQ(player.CurrentStepIndex(), 0u);
    ASSERT_TRUE(AllLightsAre(state.entries, LightEntry(kGreen, 255))) << now;
  }
}

// A Time of -1 is never exceeded, even at ticks near the top of the 32-bit range, so the player
// never leaves step 0.
TEST_F(RecordedEffect, ANegativeTimeIsNeverLeft) {
  player.ReplaceSteps({Step(kSteady, 4, -1, kRed), Step(kSteady, 4, 0, kGreen)});
  for (TickMs now : {0u, 1u, 100000u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
    Play(now);
    EXPECT_EQ(player.CurrentStepIndex(), 0u) << now;
  }
  EXPECT_EQ(Shown(), kRed);
}

// ReplaceSteps restarts at index 0 and its time counts from the first pass after the replace,
// 1150. So the step runs until 1250 inclusive and ends at 1251, regardless of how long the old
// step had run.
TEST_F(RecordedEffect, ANewListStartsAtItsFirstStepForItsWholeTime) {
  player.ReplaceSteps({Step(kSteady, 4, 100, kRed), Step(kSteady, 4, 100, kGreen)});
  Play(1000);
  Play(1080);
  player.ReplaceSteps({Step(kSteady, 4, 100, kBlue), Step(kSteady, 4, 100, kRed)});
  Play(1150);  // 150 ms after the old step began, but the new first step has just started
  EXPECT_EQ(Shown(), kBlue);
  EXPECT_EQ(player.CurrentStepIndex(), 0u);
  Play(1250);
  EXPECT_EQ(player.CurrentStepIndex(), 0u);
  Play(1251);
  EXPECT_EQ(player.CurrentStepIndex(), 1u);
}

// Counts the passes until a step first draws (lights no longer show the marker).
int PassesUntilDrawn(RecordedEffectPlayer& player, LightState& state) {
  // Drawing is paced by passes, not by ticks, so every pass uses tick 1000. A result of 0 means
  // 300 passes went by without a draw.
  state.entries.Fill(kMarker);
  for (int pass = 1; pass <= 300; ++pass) {
    player.PlayRecordedEffect(state, 0, 1000);
    if (state.entries.Get(0) != kMarker) return pass;
  }
  return 0;
}

TEST_F(RecordedEffect, EachModeDrawsAfterThePassesItsSpeedCallsFor) {
  struct Case {
    uint8_t mode;
    uint8_t speed;
    int passes;  // 0: never drawn
  };
  // Modes 0 and 1 at speed 0 wait 8 passes, and speed 4 or any higher speed draws on the first
  // pass. Mode 5 waits 4, 4 and 3 passes at speeds 0 to 2. Mode 2 draws every pass, and modes 3, 6
  // and 200 never draw.
  const Case cases[] = {
      {0, 0, 8}, {0, 4, 1}, {1, 0, 8},   {1, 1, 6}, {1, 3, 2}, {1, 9, 1}, {4, 2, 4}, {4, 14, 1},
      {5, 0, 4}, {5, 1, 4}, {5, 2, 3},   {5, 4, 1}, {5, 7, 1}, {2, 0, 1},  // blinking draws on every pass
      {3, 4, 0}, {6, 4, 0}, {200, 0, 0},
  };
  for (const Case& c : cases) {
    LightState fresh(kLights);
    RecordedEffectPlayer player_;
    player_.ReplaceSteps({Step(c.mode, c.speed, -1, kRed)});
    EXPECT_EQ(PassesUntilDrawn(player_, fresh), c.passes)
        << "mode " << int{c.mode} << " speed " << int{c.speed};
  }
}

// Each pass moves the breathing phase by one and wraps at 128, so pass 128 shows curve position 0.
// Brightness level 2 scales the curve by 135, and the colourful breath stays on wheel entry 0
// across the wrap.
TEST_F(RecordedEffect, BreathingFollowsTheCurveAndAColourfulBreathKeepsTheFirstWheelColour) {
  player.ReplaceSteps({Step(0, 4, -1, kBlue, 2, 1)});
  for (std::size_t phase = 1; phase <= 130; ++phase) {
    Play(1000);
    ASSERT_TRUE(AllLightsAre(state.entries,
                             LightEntry(kHueWheel[0], ScaleBrightness(BreathingCurve(phase % 128), 135))))
        << "pass " << phase;
  }
}

// Spectrum ignores the step's red and moves one wheel entry per pass: entry 1 on the first pass
// and entry 2 on the second, at level 3 brightness 195.
TEST_F(RecordedEffect, SpectrumShowsTheWheelColourOfThePhase) {
  player.ReplaceSteps({Step(5, 4, -1, kRed, 3)});
  Play(1000);
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[1], 195)));
  Play(1000);
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[2], 195)));
}

// The step's own speed is 0, yet the lights toggle every 200 ms at device speed 4, so 2000 ms of
// passes give ten toggles.
TEST_F(RecordedEffect, BlinkingIsTimedByTheDevicesSpeedNotTheSteps) {
  player.ReplaceSteps({Step(2, 0, -1, kGreen)});
  std::vector<TickMs> toggles;
  bool wasOn = false;
  for (TickMs now = 10000; now < 12000; now += 10) {
    Play(now, /*deviceSpeed=*/4);
    const bool on = state.entries.Get(0).brightness != 0;
    if (on != wasOn) toggles.push_back(now);
    wasOn = on;
    ASSERT_TRUE(AllLightsAre(state.entries, on ? LightEntry(kGreen, 255) : kLightOff));
  }
  ASSERT_EQ(toggles.size(), 10u);
  for (std::size_t i = 1; i < toggles.size(); ++i) EXPECT_EQ(toggles[i] - toggles[i - 1], 200u);
}

// The phase counts passes while the colour changes only when the light turns on, taking wheel
// entry phase + 14. Phase 1 gives entry 15, and phase 12 gives entry 26.
TEST_F(RecordedEffect, ColourfulBlinkingTakesTheWheelColour14PastThePhase) {
  player.ReplaceSteps({Step(2, 0, -1, kGreen, 4, 1)});
  Play(10000, 4);  // phase 1, toggled on: wheel 15
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[15], 255)));
  for (int i = 0; i < 9; ++i) Play(10100, 4);  // phase 10, not toggled: colour kept
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[15], 255)));
  Play(10200, 4);  // phase 11, off
  Play(10400, 4);  // phase 12, on: wheel 26
  EXPECT_TRUE(AllLightsAre(state.entries, LightEntry(kHueWheel[26], 255)));
}

// Light n shows the wheel entry 12 × n past light 0's, taken mod 192. After one draw, light 0 is
// on entry 2 for direction 0 and on entry 191 for direction 1.
TEST_F(RecordedEffect, AColourfulWaveSpreadsTheWheel12PerLightInEitherDirection) {
  struct Case {
    uint8_t direction;
    std::size_t firstHue;  // after the first draw (phase 1)
  };
  for (const Case c : {Case{0, 2}, Case{1, 191}}) {
    LightState fresh(kLights);
    RecordedEffectPlayer wave;
    wave.ReplaceSteps({Step(4, 4, -1, kRed, 4, 1, c.direction)});
    wave.PlayRecordedEffect(fresh, 0, 1000);
    for (std::size_t light = 0; light < kLights; ++light) {
      EXPECT_EQ(fresh.entries.Get(light), LightEntry(kHueWheel[(c.firstHue + 12 * light) % 192], 255))
          << "direction " << int{c.direction} << " light " << light;
    }
  }
}

// The step's colour stays fixed while its level-3 brightness of 195 is scaled by WaveCurve. Each
// light reads a position 12 further along, mod 96, starting one stride past the start. For
// direction 0 at start 6, light 0 reads position 18 and light 7 reads (6 + 96) % 96 = 6.
TEST_F(RecordedEffect, ASingleColourWaveRunsTheWaveCurveAcrossTheLights) {
  struct Case {
    uint8_t direction;
    int draws;
    std::size_t start;  // the start position of the last draw
  };
  // Direction 0 at phase 5: start 6. Direction 1 at phase 5: start 187, beyond the curve, so
  // the positions continue round it.
  for (const Case c : {Case{0, 5, 6}, Case{1, 5, 187}}) {
    LightState fresh(kLights);
    RecordedEffectPlayer wave;
    wave.ReplaceSteps({Step(4, 4, -1, kBlue, 3, 0, c.direction)});
    for (int i = 0; i < c.draws; ++i) wave.PlayRecordedEffect(fresh, 0, 1000);
    for (std::size_t light = 0; light < kLights; ++light) {
      // For direction 1, light 0 reads (187 + 12) % 96 = 7.
      const uint8_t curve = WaveCurve((c.start + 12 * (light + 1)) % 96);
      EXPECT_EQ(fresh.entries.Get(light), LightEntry(kBlue, ScaleBrightness(195, curve)))
          << "direction " << int{c.direction} << " light " << light;
    }
  }
}

}  // namespace
}  // namespace tavlin::lighting
