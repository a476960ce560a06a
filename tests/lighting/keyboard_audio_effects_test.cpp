// The keyboard's sound modes fed with synthetic levels and bands, as the audio subsystem will feed them.
// Mode 29 draws one visualisation per "AudioMode"; mode 30 shows the first three band values as a colour.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace tavlin::lighting {
namespace {

using keyboard::kLightCount;

constexpr Rgb kForeground{250, 0, 0};
constexpr Rgb kBackground{0, 0, 40};
constexpr uint8_t kLitBrightness = 255 * 255 / 256;  // level 255 at the full table brightness

AudioLightRecord Audio(uint8_t audioMode, uint8_t multiColor = 0) {
  AudioLightRecord audio;
  audio.audioMode = audioMode;
  audio.fgRed = kForeground.red;
  audio.fgGreen = kForeground.green;
  audio.fgBlue = kForeground.blue;
  audio.bkRed = kBackground.red;
  audio.bkGreen = kBackground.green;
  audio.bkBlue = kBackground.blue;
  audio.multiColor = multiColor;
  return audio;
}

LightInfoRecord SoundSettings(uint8_t mode = 29, uint8_t brightness = 4) {
  LightInfoRecord settings = testing::Settings(brightness, 0, 1, 0);
  settings.mode = mode;
  return settings;
}

struct SoundBoard {
  LightState lights{kLightCount};
  std::vector<uint8_t> positions = std::vector<uint8_t>(126, 0);
  KeyboardLightEffects effects{lights, positions};

  void Step(const AudioLightRecord& audio, const LightInfoRecord& settings = SoundSettings()) {
    effects.Step(settings, audio, 0);
  }
  void Feed(std::array<int32_t, 25> levels) { effects.FeedAudioLevels(levels); }
  LightEntry At(std::size_t light) const { return lights.entries.Get(light); }
};

std::array<int32_t, 25> Silence() { return {}; }
std::array<int32_t, 25> Loud() {
  std::array<int32_t, 25> levels{};
  levels.fill(2000);
  return levels;
}

const LightEntry kLit(kForeground, kLitBrightness);
const LightEntry kUnlit(kBackground, 255);

// Whether every light of the grid shows `entry`.
::testing::AssertionResult GridShowsOnly(const SoundBoard& board, LightEntry entry) {
  for (std::size_t c = 0; c < keyboard::kColumns; ++c) {
    for (const uint8_t light : keyboard::kLightMatrix[c]) {
      if (light >= kLightCount || board.At(light) == entry) continue;
      return ::testing::AssertionFailure() << "light " << int{light} << " in column " << c;
    }
  }
  return ::testing::AssertionSuccess();
}

// Column 3 of the grid, top to bottom: F1, 2, W, S, Z, left Alt.
constexpr std::array<uint8_t, 6> kColumn3 = {1, 23, 44, 65, 85, 107};

TEST(KeyboardSoundVerticalBars, ALevelOf2000LightsRows1To5AndSilenceNone) {
  SoundBoard board;
  std::array<int32_t, 25> levels{};
  levels[3] = 2000;  // t = (0 + 100) x 6 / 600 = 1
  board.Feed(levels);
  board.Step(Audio(0));
  EXPECT_EQ(board.At(kColumn3[0]), kUnlit);
  for (std::size_t r = 1; r < 6; ++r) EXPECT_EQ(board.At(kColumn3[r]), kLit) << "row " << r;
  // Column 4 heard silence: t = 7, nothing lit.
  EXPECT_EQ(board.At(2), kUnlit);
  EXPECT_EQ(board.At(86), kUnlit);
  // The next pass hears nothing: the bar falls from its top, each light fading once the one above is dark.
  board.Step(Audio(0));
  EXPECT_EQ(board.effects.Level(kColumn3[1]), 255 - 45);
  EXPECT_EQ(board.effects.Level(kColumn3[2]), 255);
  EXPECT_EQ(board.At(kColumn3[1]), LightEntry(kForeground, 255 * 210 / 256));
}

TEST(KeyboardSoundVerticalBars, LevelsAreTakenOncePerPassAndAShortFeedReadsZeros) {
  SoundBoard board;
  const std::vector<int32_t> shortFeed = {2000, 2000, 2000, 2000};  // levels 4-24 read as silence
  board.effects.FeedAudioLevels(shortFeed);
  board.Step(Audio(0));
  EXPECT_EQ(board.At(kColumn3[5]), kLit);
  EXPECT_EQ(board.At(86), kUnlit);  // column 4
}

TEST(KeyboardSoundVerticalBars, RainbowBarsTakeTheHueOfTheirColumn) {
  SoundBoard board;
  board.Feed(Loud());
  board.Step(Audio(0, 1));
  // The phase steps to 1; the hue grows by 10 before each column: column 3 has 1 + 40.
  EXPECT_EQ(board.At(kColumn3[5]), LightEntry(HueColour(41), kLitBrightness));
}

TEST(KeyboardSoundBars, SilenceLightsNothing) {
  // The alternating bars' odd rows end left of column 0 in silence (not at column 0, which would keep
  // the macro keys lit with no sound at all).
  for (const int mode : {0, 1, 4, 5, 6}) {
    SoundBoard board;
    board.Feed(Silence());
    board.Step(Audio(static_cast<uint8_t>(mode)));
    EXPECT_TRUE(GridShowsOnly(board, kUnlit)) << "mode " << mode;
  }
}

TEST(KeyboardSoundMirroredBars, LoudnessLightsTheMiddle) {
  SoundBoard board;
  board.Feed(Loud());
  board.Step(Audio(1));
  // Loud: both ends reach column 2 from the outside (t = 100 x 12 / 600 = 2): row 2 lights columns 2-19.
  EXPECT_EQ(board.At(42), kUnlit);   // column 1
  EXPECT_EQ(board.At(43), kLit);     // column 2
  EXPECT_EQ(board.At(59), kLit);     // column 19
  EXPECT_EQ(board.At(61), kUnlit);   // column 21
  EXPECT_EQ(board.At(16), kUnlit);   // column 22
}

TEST(KeyboardSoundBeatRipple, LoudFramesStartARippleAtTheOKeyAndSilenceNever) {
  SoundBoard board;
  board.Step(Audio(2));  // the beat ripple is showing: fed levels now count beats
  for (int frame = 0; frame < 40; ++frame) board.Feed(Silence());
  board.Step(Audio(2));
  EXPECT_EQ(board.effects.Level(51), 0);
  board.Feed(Loud());
  board.Feed(Loud());  // 25 + 25: not yet 71
  board.Step(Audio(2));
  EXPECT_EQ(board.effects.Level(51), 0);
  EXPECT_EQ(board.At(51), kUnlit);
  board.Feed(Loud());  // 75: a beat
  board.Step(Audio(2));
  EXPECT_EQ(board.effects.Level(51), 255 - 45);
  EXPECT_EQ(board.At(51), LightEntry(kForeground, 255 * 210 / 256));
  board.Step(Audio(2));
  for (const int light : {30, 50, 52, 72}) EXPECT_EQ(board.effects.Level(static_cast<std::size_t>(light)), 210) << light;
}

TEST(KeyboardSoundLoudnessRings, LoudnessLightsEveryRingAndSilenceLetsThemFade) {
  SoundBoard board;
  board.Feed(Loud());  // every capped value 0: s = 0, all rings k < 20 lit; the phase does not move
  board.Step(Audio(3));
  EXPECT_EQ(board.At(51), LightEntry(HueColour(9), kLitBrightness));
  EXPECT_EQ(board.At(30), LightEntry(HueColour(18), kLitBrightness));
  EXPECT_EQ(board.At(120), LightEntry()) << "the macro keys are not keys of the rings";
  board.Feed(Silence());  // s = 20: no ring lit, each keeps its colour and fades
  board.Step(Audio(3));
  EXPECT_EQ(board.effects.Level(51), 215);
  EXPECT_EQ(board.At(51).colour(), HueColour(9));
}

TEST(KeyboardSoundPeakDots, OneDotPerColumnUntilTheColumnsBottomIsDark) {
  SoundBoard board;
  std::array<int32_t, 25> levels{};
  levels[3] = 2000;  // column 2 shows level (0 + 2 + 1) mod 25 = 3: t = 1
  board.Feed(levels);
  board.Step(Audio(4));
  EXPECT_EQ(board.effects.Level(22), 255);  // column 2, row 1
  EXPECT_EQ(board.At(22), kLit);
  EXPECT_EQ(board.effects.Level(43), 0);
  board.Feed(levels);
  board.Step(Audio(4));
  // Column 2's bottom light is dark, so a new dot lights; the old one fades (the light above it is dark).
  EXPECT_EQ(board.effects.Level(22), 255);
}

TEST(KeyboardSoundHorizontalBars, ABandOf1000LightsItsRowToColumn8) {
  SoundBoard board;
  std::array<int32_t, 25> levels{};
  levels[0] = 1500;
  levels[1] = 1500;  // band 0 = 3000 / 3 = 1000: v = 300, L = 23 - (6900 + 2300) / 600 = 8
  board.Feed(levels);
  board.Step(Audio(5));
  // Row 5 shows band 0.
  EXPECT_EQ(board.At(124), kLit);   // column 0
  EXPECT_EQ(board.At(79), kUnlit);  // column 10
  EXPECT_EQ(board.At(83), kUnlit);  // column 11
  EXPECT_EQ(board.At(82), kLit);    // column 5
  EXPECT_EQ(board.At(81), kUnlit);  // column 9
  EXPECT_EQ(board.At(42), kUnlit) << "row 2 shows band 3, silent";
}

TEST(KeyboardSoundAlternatingBars, EvenRowsGrowFromTheLeftOddRowsFromTheRight) {
  SoundBoard board;
  board.Feed(Loud());  // bands of two levels: 4000 / 3 = 1333, v = 600 - 399 = 201, n = 23 x 201 / 600 = 7
  board.Step(Audio(6));
  EXPECT_EQ(board.At(keyboard::kLightMatrix[7][0]), kLit);     // row 0: columns 7-22
  EXPECT_EQ(board.At(keyboard::kLightMatrix[6][0]), kUnlit);
  EXPECT_EQ(board.At(keyboard::kLightMatrix[15][1]), kLit);    // row 1: columns 0-15
  EXPECT_EQ(board.At(keyboard::kLightMatrix[16][1]), kUnlit);
  EXPECT_EQ(board.At(keyboard::kLightMatrix[0][1]), kLit);
}

TEST(KeyboardSoundAllVisualisations, AnyLevelsAndModesStayInsideTheLights) {
  for (int mode = 0; mode < 9; ++mode) {
    SoundBoard board;
    std::array<int32_t, 25> levels{};
    for (int pass = 0; pass < 60; ++pass) {
      for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<int32_t>((pass * 7919 + static_cast<int>(i) * 104729) % 9000) - 3000;
      if (pass == 30) levels.fill(INT32_MAX);
      if (pass == 31) levels.fill(INT32_MIN);
      board.Feed(levels);
      board.Step(Audio(static_cast<uint8_t>(mode), static_cast<uint8_t>(pass % 2)));
    }
    EXPECT_LE(board.effects.phase(), 191) << "mode " << mode;
  }
}

TEST(KeyboardSoundBands, ModeThirtyShowsTheFirstThreeBandsAsAColour) {
  SoundBoard board;
  const std::vector<uint8_t> bands = {10, 20, 30, 40, 50, 60};
  board.effects.FeedAudioBands(bands);
  board.Step(Audio(0), SoundSettings(30, 2));
  EXPECT_TRUE(testing::AllLightsAre(board.lights.entries, LightEntry(10, 20, 30, 135)));
  const std::vector<uint8_t> shortBands = {99};
  board.effects.FeedAudioBands(shortBands);
  board.Step(Audio(0), SoundSettings(30, 2));
  EXPECT_EQ(board.At(7), LightEntry(99, 0, 0, 135));
}

TEST(KeyboardSoundFeeding, FeedsFromAnotherThreadReachTheSteps) {
  SoundBoard board;
  board.Step(Audio(2));
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int frame = 0; frame < 300; ++frame) {
      board.Feed(frame % 2 == 0 ? Loud() : Silence());
      const std::vector<uint8_t> bands = {1, 2, 3};
      board.effects.FeedAudioBands(bands);
      board.effects.OnKeyPressed(static_cast<std::size_t>(frame % 126));
    }
    done = true;
  });
  while (!done) board.Step(Audio(2));
  audio.join();
  board.Feed(Loud());
  board.Feed(Loud());
  board.Feed(Loud());
  board.Step(Audio(2));
  EXPECT_GE(board.effects.Level(51), 210) << "a beat fed after the others still starts a ripple";
}

}  // namespace
}  // namespace tavlin::lighting
