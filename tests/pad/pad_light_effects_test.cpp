// The pad's own effects, seen through the light entries they write.
#include "products/pad/pad_light_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

// The pad's light count: every effect test here checks lights 0 to 14.
constexpr std::size_t kPadLights = 15;

// Brightness 4 and speed 2 are fixed, so only mode, direction, colourfulness and colour vary
// between tests. The colour defaults to 200, 100, 50.
LightInfoRecord Settings(uint8_t mode, uint8_t direction, uint8_t colourful, Rgb colour = {200, 100, 50}) {
  LightInfoRecord settings;
  settings.mode = mode;
  settings.brightness = 4;
  settings.speed = 2;
  settings.direction = direction;
  settings.multiColor = colourful;
  settings.red = colour.red;
  settings.green = colour.green;
  settings.blue = colour.blue;
  return settings;
}

// Both directions run 400 steps, over two full turns of the 192-entry wheel, so the wrap is
// checked at both ends.
TEST(PadWave, ColourfulSpreadsTheWheelSevenPlacesPerLight) {
  for (const uint8_t direction : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(direction);
    LightState state(kPadLights);
    const LightInfoRecord settings = Settings(0, direction, 1);
    uint8_t phase = 0;
    for (int step = 0; step < 400; ++step) {
      StepPadWave(state, settings);
      // The expected phase moves one place per step: up for direction 1, wrapping 191 to 0, and
      // down for direction 0, wrapping 0 to 191. After the first step with direction 1 the phase
      // is 1, so light 2 must show kHueWheel[(1 + 1 + 14) % 192], entry 16, at brightness 255.
      phase = direction != 0 ? static_cast<uint8_t>((phase + 1) % 192)
                             : static_cast<uint8_t>(phase == 0 ? 191 : phase - 1);
      for (std::size_t i = 0; i < kPadLights; ++i)
        ASSERT_EQ(state.entries.Get(i), LightEntry(kHueWheel[(phase + 1 + 7 * i) % 192], 255))
            << step << "/" << i;
    }
  }
}

// Only direction 1 is tested. The colour stays the user's, and each light's brightness follows a
// 96-step curve scaled by 135: at step 1, light 0 uses WaveCurve(2) and light 3 uses
// WaveCurve(23).
TEST(PadWave, PlainRollsTheUsersColourAlongTheWaveCurve) {
  LightState state(kPadLights);
  LightInfoRecord settings = Settings(0, 1, 0, {10, 20, 30});
  settings.brightness = 2;  // 135
  for (int step = 1; step <= 200; ++step) {
    StepPadWave(state, settings);
    const std::size_t phase = static_cast<std::size_t>(step % 96);
    for (std::size_t i = 0; i < kPadLights; ++i) {
      const LightEntry light = state.entries.Get(i);
      ASSERT_EQ(light.colour(), (Rgb{10, 20, 30}));
      ASSERT_EQ(light.brightness, ScaleBrightness(135, WaveCurve((phase + 1 + 7 * i) % 96))) << step;
    }
  }
}

// Index of the brightest light; the band's head.
std::size_t Brightest(const LightState& state) {
  // Only a strictly brighter light wins, so ties keep the lowest index and an all-dark pad gives
  // 0.
  std::size_t best = 0;
  for (std::size_t i = 1; i < state.entries.size(); ++i)
    if (state.entries.Get(i).brightness > state.entries.Get(best).brightness) best = i;
  return best;
}

// The heads of the band (brightest light) on every second step, while anything is lit.
std::vector<std::size_t> FlowHeads(uint8_t direction, int steps) {
  // RestartPadFlow comes first; without it the band never appears, as WithoutAMarkThePadStaysDark
  // shows.
  LightState state(kPadLights);
  PadFlowProgress flow;
  RestartPadFlow(state, flow);
  const LightInfoRecord settings = Settings(6, direction, 0);
  std::vector<std::size_t> heads;
  for (int step = 0; step < steps; ++step) {
    StepPadFlow(state, settings, flow);
    for (std::size_t i = 0; i < kPadLights; ++i)
      EXPECT_EQ(state.entries.Get(i).colour(), (Rgb{200, 100, 50}));
    // Samples are taken every second step, and samples where nothing is lit are skipped, so the
    // list holds only positions while the band is on the pad.
    if (step % 2 == 0 && state.entries.Get(Brightest(state)).brightness > 0)
      heads.push_back(Brightest(state));
  }
  return heads;
}

TEST(PadFlow, TheBandRunsFromTheFirstLightTowardsTheLastWithDirectionSet) {
  // 92 steps give 46 samples, and the head must sit at light k on sample k, one light per two
  // steps.
  const std::vector<std::size_t> heads = FlowHeads(1, 46 * 2);
  ASSERT_GE(heads.size(), 16u);
  for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(heads[k], k);
  // Round the 23 places the band comes back to the first light.
  EXPECT_NE(std::find(heads.begin() + 15, heads.end(), 0u), heads.end());
}

TEST(PadFlow, TheBandEntersAtTheLastLightWithoutDirection) {
  const std::vector<std::size_t> heads = FlowHeads(0, 46 * 2);
  // The run is checked from the first sample at light 14: at least 15 samples from there must read
  // 14, 13 and so on down to 0.
  const auto entry = std::find(heads.begin(), heads.end(), 14u);
  ASSERT_NE(entry, heads.end());
  ASSERT_GE(heads.end() - entry, 15);
  for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(entry[static_cast<std::ptrdiff_t>(k)], 14 - k);
}

// RestartPadFlow is never called here, so 50 steps must leave every light at brightness 0.
TEST(PadFlow, WithoutAMarkThePadStaysDark) {
  LightState state(kPadLights);
  PadFlowProgress flow;
  for (int step = 0; step < 50; ++step) StepPadFlow(state, Settings(6, 1, 0), flow);
  for (std::size_t i = 0; i < kPadLights; ++i) EXPECT_EQ(state.entries.Get(i).brightness, 0);
}

// Runs with colourful 0 and 1. After every step, each pair in kPadLightPairs must hold identical
// entries, and light 1 must be lit at least once in 60 steps.
TEST(PadPairedFlow, BothLightsOfAPairAlwaysMatch) {
  for (const uint8_t colourful : {uint8_t{0}, uint8_t{1}}) {
    LightState state(kPadLights);
    PadFlowProgress flow;
    RestartPadFlow(state, flow);
    bool lit = false;
    for (int step = 0; step < 60; ++step) {
      StepPadPairedFlow(state, Settings(7, 0, colourful), flow);
      for (const auto& [a, b] : kPadLightPairs) ASSERT_EQ(state.entries.Get(a), state.entries.Get(b)) << step;
      lit = lit || state.entries.Get(1).brightness > 0;
    }
    EXPECT_TRUE(lit);
    // Light 0 belongs to no pair and is never lit.
    EXPECT_EQ(state.entries.Get(0), kLightOff);
  }
}

TEST(PadPairedFlow, TheBandTravelsOverThePairsWithinEightPlaces) {
  LightState state(kPadLights);
  PadFlowProgress flow;
  RestartPadFlow(state, flow);
  std::vector<std::size_t> heads;
  for (int step = 0; step < 64; ++step) {
    StepPadPairedFlow(state, Settings(7, 0, 0), flow);
    if (step % 2 == 0) {
      // 99 stands for no pair lit; a sample whose levels are all 0 records it and breaks the
      // expected sequence.
      std::size_t head = 99;
      uint8_t best = 0;
      for (std::size_t p = 0; p < kPadLightPairs.size(); ++p) {
        const uint8_t level = state.levels.Level(p);
        if (level > best) best = level, head = p;
      }
      heads.push_back(head);
    }
  }
  // Direction 0 moves the marks towards the end: pairs 0, 1, ... 6, one place off the pad, round again.
  const std::vector<std::size_t> expected = {0, 1, 2, 3, 4, 5, 6, 6, 0, 1};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(heads.at(k), expected[k]) << k;
}

TEST(PadFlow, ColourfulKeepsTheColoursWhileTheBandEntersAndWalksTheWheelOtherwise) {
  LightState state(kPadLights);
  PadFlowProgress flow;
  // RestartPadFlow and then one step put the band at light 0 while every colour is still black.
  RestartPadFlow(state, flow);
  const LightInfoRecord settings = Settings(6, 1, 1);
  StepPadFlow(state, settings, flow);
  // The band is entering at light 0 and nothing was coloured yet: the lights keep black.
  ASSERT_GT(state.levels.Level(0), 0);
  for (std::size_t i = 0; i < kPadLights; ++i) EXPECT_EQ(state.entries.Get(i).colour(), (Rgb{}));
  // Steps until light 0's level is at most 1, bounded at 40 steps, so that the next step is the
  // one where it reaches 0.
  for (int step = 0; step < 40 && state.levels.Level(0) > 1; ++step) StepPadFlow(state, settings, flow);
  // Light 0's level reaches 0 within this step: from then on each light takes the wheel colour 12
  // places (as a byte) after the one before.
  const uint8_t before = state.progress.phase;
  StepPadFlow(state, settings, flow);
  ASSERT_EQ(state.levels.Level(0), 0);
  // The phase advances by one per step and wraps 191 to 0. The byte cast wraps each light's colour
  // index: with phase 100, light 14 asks for 100 + 180 = 280, which becomes HueColour(24).
  const auto phase = static_cast<uint8_t>(before + 1 >= 192 ? 0 : before + 1);
  for (std::size_t i = 0; i < kPadLights; ++i)
    EXPECT_EQ(state.entries.Get(i).colour(), HueColour(static_cast<uint8_t>(phase + 12 * (i + 1)))) << i;
}

}  // namespace
}  // namespace tavlin::lighting
