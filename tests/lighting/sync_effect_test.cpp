// The synchronised effect's steps: curve positions, hue wheel strides and the blink's own timing.
#include "lighting/sync_effect.h"

#include <gtest/gtest.h>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

// Every setting uses colour {10, 20, 30} at brightness level 3. Speed 0, forward direction and no
// colour cycling are the defaults, so each test changes only what it checks.
SyncLightSettings Settings(SyncEffect effect, uint8_t speed = 0, uint8_t direction = 1, uint8_t cycle = 0) {
  SyncLightSettings s;
  s.effect = effect;
  s.brightness = 3;  // 195
  s.speed = speed;
  s.direction = direction;
  s.colourCycle = cycle;
  s.colour = {10, 20, 30};
  return s;
}

TEST(SyncEffect, StepIntervalsOfTheFiveSpeeds) {
  // The interval falls by 10 per speed from 56 to 26, then drops to 14 at speed 4.
  const uint32_t expected[] = {56, 46, 36, 26, 14, 14};  // 2 ms ticks; above 4 as fast as 4
  for (uint8_t speed = 0; speed < 6; ++speed) EXPECT_EQ(SyncStepIntervalMs(speed), expected[speed]) << +speed;
}

// A fresh stepper starts at position 0, and one backward step wraps it to 127, the curve's last
// position. The first Step already returns the entry for the moved position.
TEST(SyncEffect, BreathingBackwardsFromTheStartGoesToTheCurvesEnd) {
  SyncEffectStepper stepper;
  const LightEntry first = stepper.Step(Settings(SyncEffect::Breathing, 0, /*direction=*/0), 0);
  EXPECT_EQ(stepper.breathingPosition(), 127);
  EXPECT_EQ(first, LightEntry({10, 20, 30}, ScaleBrightness(195, BreathingCurve(127))));
  stepper.Step(Settings(SyncEffect::Breathing, 0, 0), 0);
  EXPECT_EQ(stepper.breathingPosition(), 126);
}

TEST(SyncEffect, ColourfulBreathingTakesANewColourAtTheStartOfEachBreath) {
  SyncEffectStepper stepper;
  const SyncLightSettings s = Settings(SyncEffect::Breathing, 0, 1, /*cycle=*/1);
  // Positions 0 and 1 each move the colour 16 entries along the wheel, while positions 2 to 127
  // keep it: position 1 gives 16, position 0 gives 32, and position 1 again gives 48.
  EXPECT_EQ(stepper.Step(s, 0).colour(), kHueWheel[16]);  // position 1
  for (int i = 0; i < 126; ++i) EXPECT_EQ(stepper.Step(s, 0).colour(), kHueWheel[16]);  // up to 127
  EXPECT_EQ(stepper.Step(s, 0).colour(), kHueWheel[32]);  // 0 again
  EXPECT_EQ(stepper.Step(s, 0).colour(), kHueWheel[48]);  // and 1
}

// The first Step lights up at once. A toggle needs the full interval since the last one: 2800 ms
// at speed 0 and 700 ms at speed 4, so one millisecond short leaves the light on.
TEST(SyncEffect, BlinkingTogglesNoSoonerThanItsSpeedAllows) {
  struct Case {
    uint8_t speed;
    uint32_t toggleMs;
  };
  for (const Case c : {Case{0, 2800}, Case{4, 700}}) {
    SCOPED_TRACE(+c.speed);
    SyncEffectStepper stepper;
    const SyncLightSettings s = Settings(SyncEffect::Blinking, c.speed);
    EXPECT_EQ(stepper.Step(s, 1000), LightEntry({10, 20, 30}, 195));  // the first step lights up
    EXPECT_EQ(stepper.Step(s, 1000 + c.toggleMs - 1), LightEntry({10, 20, 30}, 195));
    EXPECT_EQ(stepper.Step(s, 1000 + c.toggleMs), kLightOff);
    EXPECT_EQ(stepper.Step(s, 1000 + 2 * c.toggleMs), LightEntry({10, 20, 30}, 195));
  }
}

// Two steps after entry 14 the lit colour is entry 42, which is 28 entries further along the
// wheel.
TEST(SyncEffect, ColourfulBlinkingStridesFourteenAlongTheWheel) {
  SyncEffectStepper stepper;
  const SyncLightSettings s = Settings(SyncEffect::Blinking, 4, 1, 1);
  EXPECT_EQ(stepper.Step(s, 0).colour(), kHueWheel[14]);
  EXPECT_EQ(stepper.Step(s, 700), kLightOff);
  EXPECT_EQ(stepper.Step(s, 1400).colour(), kHueWheel[42]);
}

// Steady returns the set colour at its level. ColourCycle moves one wheel entry per step, starting
// at entry 1 and wrapping to 0 at kHueWheelSize. Off returns kLightOff whatever colour is set.
TEST(SyncEffect, SteadyCycleAndOff) {
  SyncEffectStepper stepper;
  EXPECT_EQ(stepper.Step(Settings(SyncEffect::Steady), 0), LightEntry({10, 20, 30}, 195));
  for (std::size_t i = 1; i <= kHueWheelSize; ++i)
    EXPECT_EQ(stepper.Step(Settings(SyncEffect::ColourCycle), 0), LightEntry(kHueWheel[i % kHueWheelSize], 195));
  EXPECT_EQ(stepper.Step(Settings(SyncEffect::Off), 0), kLightOff);
}

}  // namespace
}  // namespace tavlin::lighting
