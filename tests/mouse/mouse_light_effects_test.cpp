// The mouse's own light effects over its 15 lights in 7 columns.
#include "products/mouse/mouse_light_effects.h"

#include <gtest/gtest.h>

#include <set>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/light_test_support.h"

namespace tavlin::lighting {
namespace {

using testing::Settings;

// A state sized to kMouseLights lights.
LightState MouseState() { return LightState(kMouseLights); }

TEST(MouseLightEffects, TheColumnsCoverEveryLightOnce) {
  // A multiset, so a light listed in two columns shows up as a count of 2.
  std::multiset<std::size_t> lights;
  for (std::size_t column = 0; column < kMouseColumns; ++column)
    for (std::size_t light : MouseColumn(column)) lights.insert(light);
  EXPECT_EQ(lights.size(), kMouseLights);
  for (std::size_t light = 0; light < kMouseLights; ++light) EXPECT_EQ(lights.count(light), 1u) << light;
  EXPECT_EQ(std::vector<std::size_t>(MouseColumn(6).begin(), MouseColumn(6).end()),
            (std::vector<std::size_t>{6, 14, 7}));
  // Column 7 is past the last one and yields an empty list rather than failing.
  EXPECT_TRUE(MouseColumn(7).empty());
}

TEST(MouseLightEffects, TheWaveMovesOverTheColumns) {
  LightState state = MouseState();
  StepMouseWave(state, Settings(4, 2, 1, 1));  // colourful: phase 0 -> 1
  // Lights 0 and 13 share column 0 and so one hue; each column is 7 hue steps on, so light 1 in
  // column 1 takes 9 and light 14 in column 6 takes 2 + 7 * 6 = 44.
  EXPECT_EQ(state.entries.Get(0), LightEntry(HueColour(2), 255));
  EXPECT_EQ(state.entries.Get(13), LightEntry(HueColour(2), 255));
  EXPECT_EQ(state.entries.Get(1), LightEntry(HueColour(9), 255));
  EXPECT_EQ(state.entries.Get(14), LightEntry(HueColour(2 + 7 * 6), 255));

  LightState user = MouseState();
  StepMouseWave(user, Settings(2, 2, 0, 0, {10, 20, 30}));  // backwards from 0: phase 95
  EXPECT_EQ(user.progress.phase, 95);
  // Light 12 sits one column on from light 0, so its curve point is 7 further along, 103 against
  // 96.
  EXPECT_EQ(user.entries.Get(0), LightEntry(Rgb{10, 20, 30}, ScaleBrightness(135, WaveCurve(96))));
  EXPECT_EQ(user.entries.Get(12), LightEntry(Rgb{10, 20, 30}, ScaleBrightness(135, WaveCurve(103))));
}

TEST(MouseLightEffects, AClickFlaresEveryLightAndItFades) {
  LightState state = MouseState();
  MouseReactive reactive;
  const profiles::LightInfoRecord settings = Settings(4, 2, 0, 1);
  // Before any click the flare level is 0 and every light is dark.
  StepMouseReactive(state, settings, reactive);
  EXPECT_EQ(state.entries.Get(5).brightness, 0);  // at rest: dark

  TriggerMouseReactive(state, reactive);
  StepMouseReactive(state, settings, reactive);  // already at the top: the fading starts
  for (std::size_t light = 0; light < kMouseLights; ++light) {
    // Each light draws its own hue index, which has to stay inside the hue wheel.
    EXPECT_EQ(state.entries.Get(light),
              LightEntry(HueColour(reactive.colourIndex[light]), ScaleBrightness(255, 255)))
        << light;
    EXPECT_LT(reactive.colourIndex[light], kHueWheelSize);
  }
  StepMouseReactive(state, settings, reactive);
  // Each step takes 15 off the level, 255 to 240; it would reach 0 sixteen steps later and holds
  // there instead of going below.
  EXPECT_EQ(state.entries.Get(0).brightness, ScaleBrightness(255, 240));
  for (int step = 0; step < 20; ++step) StepMouseReactive(state, settings, reactive);
  EXPECT_EQ(state.entries.Get(0).brightness, 0);

  // Without the colourful flag the flare shows the user's colour.
  TriggerMouseReactive(state, reactive);
  StepMouseReactive(state, Settings(3, 2, 0, 0, {1, 2, 3}), reactive);
  EXPECT_EQ(state.entries.Get(9), LightEntry(Rgb{1, 2, 3}, ScaleBrightness(195, 255)));
}

TEST(MouseLightEffects, OneBrightColumnCirclesAndFades) {
  LightState state = MouseState();
  // Puts the bright mark back at column 0 before the first step.
  RestartMouseColumnFlow(state);
  const profiles::LightInfoRecord forward = [] {
    profiles::LightInfoRecord s = Settings(4, 2, 1, 0, {50, 60, 70});
    s.mode = 9;
    return s;
  }();
  StepMouseColumnFlow(state, forward);
  // Column 0 was lit and lost 40; the mark moved on to place 1.
  EXPECT_EQ(state.levels.Level(0), 215);
  EXPECT_EQ(state.entries.Get(13), LightEntry(Rgb{50, 60, 70}, ScaleBrightness(255, 215)));
  EXPECT_EQ(state.entries.Get(1).brightness, 0);
  StepMouseColumnFlow(state, forward);
  EXPECT_EQ(state.levels.Level(1), 215);
  // Column 0 keeps fading, 215 - 40 = 175, while column 1, which holds light 12, is now at 215.
  EXPECT_EQ(state.levels.Level(0), 175);
  EXPECT_EQ(state.entries.Get(12).brightness, ScaleBrightness(255, 215));
}

}  // namespace
}  // namespace tavlin::lighting
