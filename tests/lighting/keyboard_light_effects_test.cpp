// The keyboard's light modes, seen through the light entries (what the picture shows and the keyboard
// is sent). Expected colours are worked out by hand from each mode's rule: the phase after n steps, the
// hue or curve position of the light's column, row, ring or place in the sweep, and the brightness of the
// level setting (0, 80, 135, 195, 255) scaled by a curve value or level / 256.
#include "products/keyboard/keyboard_light_effects.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

using keyboard::kLightCount;
using testing::kMarker;
using testing::Settings;

constexpr Rgb kUser{200, 100, 50};

// Key position p holds light p, except position 3, which holds the O key's light (51), and position 4,
// which holds no light.
std::vector<uint8_t> Positions() {
  std::vector<uint8_t> positions(126);
  std::iota(positions.begin(), positions.end(), uint8_t{0});
  positions[3] = 51;
  positions[4] = 200;
  return positions;
}

LightInfoRecord ModeSettings(uint8_t mode, uint8_t brightness, uint8_t direction, uint8_t multiColor,
                             uint8_t zzcc = 0) {
  LightInfoRecord settings = Settings(brightness, 0, direction, multiColor, kUser);
  settings.mode = mode;
  settings.zzccLedMode = zzcc;
  return settings;
}

struct Board {
  LightState lights{kLightCount};
  KeyboardLightEffects effects{lights, Positions()};

  Board() {
    lights.entries.Fill(kMarker);
    effects.SeedRandom(7);
  }
  void Steps(const LightInfoRecord& settings, int count, const AudioLightRecord& audio = {}) {
    for (int i = 0; i < count; ++i) effects.Step(settings, audio, 1000);
  }
  LightEntry At(std::size_t light) const { return lights.entries.Get(light); }
};

struct ModeCase {
  std::string name;
  LightInfoRecord settings;
  int steps;
  uint8_t light;
  LightEntry expected;
};

LightEntry Hue(std::size_t position, uint8_t brightness = 255) { return LightEntry(HueColour(position), brightness); }
LightEntry User(uint8_t brightness) { return LightEntry(kUser, brightness); }

class KeyboardModeSteps : public ::testing::TestWithParam<ModeCase> {};

TEST_P(KeyboardModeSteps, LightShowsTheWorkedOutColour) {
  const ModeCase& c = GetParam();
  Board board;
  board.Steps(c.settings, c.steps);
  EXPECT_EQ(board.At(c.light), c.expected);
}

// Lights by cell: 120 column 0; 21 and 42 column 1; 0 column 2 row 0; 1 column 3 row 0; 3 column 5
// row 0; 51 (O) column 10 row 2; 30 (9) ring 1; 118 ring 11; 83 first and 15 fifth in the sweep.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeyboardModeSteps,
    ::testing::Values(
        // Wave: colourful column i hue phase + 1 + 7i; single colour wave[(phase + 1 + 2i) mod 96].
        ModeCase{"WaveColourfulColumn0", ModeSettings(1, 4, 1, 1), 1, 120, Hue(2)},
        ModeCase{"WaveColourfulColumn1", ModeSettings(1, 4, 1, 1), 1, 42, Hue(9)},
        ModeCase{"WaveColourfulColumn10", ModeSettings(1, 4, 1, 1), 1, 51, Hue(72)},
        ModeCase{"WaveColourfulBackwardWraps", ModeSettings(1, 4, 0, 1), 1, 21, Hue((191 + 1 + 7) % 192)},
        ModeCase{"WaveSingleColumn2", ModeSettings(1, 2, 1, 0), 1, 0, User(135 * 31 / 256)},      // wave[6] = 31
        ModeCase{"WaveSingleColumn5", ModeSettings(1, 2, 1, 0), 1, 3, User(135 * 58 / 256)},      // wave[12] = 58
        ModeCase{"WaveSingleBackward", ModeSettings(1, 2, 0, 0), 1, 120, User(135 * 22 / 256)},   // wave[0]
        // Column pulse: colourful hue phase + 7i; single colour pulse[(phase + 7i) mod 96].
        ModeCase{"PulseColourfulColumn2", ModeSettings(2, 4, 1, 1), 1, 0, Hue(15)},
        ModeCase{"PulseSingleColumn3", ModeSettings(2, 4, 1, 0), 1, 1, User(255 * 246 / 256)},    // pulse[22]
        ModeCase{"PulseSingleColumn2", ModeSettings(2, 1, 1, 0), 2, 0, User(80 * 174 / 256)},     // pulse[16]
        // Sweep: the n-th key of the sweep hue phase + 5n, or wave[(phase + 5n) mod 96].
        ModeCase{"SweepColourfulFirst", ModeSettings(3, 4, 1, 1), 1, 83, Hue(1)},
        ModeCase{"SweepColourfulFifth", ModeSettings(3, 4, 1, 1), 1, 15, Hue(21)},
        ModeCase{"SweepSingleFifth", ModeSettings(3, 4, 1, 0), 1, 15, User(255 * 119 / 256)},     // wave[21]
        ModeCase{"SweepLeavesMacroKeysDark", ModeSettings(3, 4, 1, 1), 3, 120, kLightOff},
        // Spectrum: every light the hue at the phase.
        ModeCase{"Spectrum", ModeSettings(4, 4, 1, 0), 5, 77, Hue(5)},
        // Breathing: phase 64 is the top of the breath; column i hue 7i.
        ModeCase{"BreathingTop", ModeSettings(5, 4, 0, 1), 63, 1, Hue(21, 255 * 255 / 256)},
        ModeCase{"BreathingStartsAgain", ModeSettings(5, 4, 1, 0), 128, 51, User(0)},
        // Static: rings of keys hue 138 - 12i; lights off the keys are dark; single colour everywhere.
        ModeCase{"StaticCentre", ModeSettings(6, 3, 1, 1), 1, 51, Hue(138, 195)},
        ModeCase{"StaticRing1", ModeSettings(6, 3, 1, 1), 1, 30, Hue(126, 195)},
        ModeCase{"StaticRing11", ModeSettings(6, 3, 1, 1), 1, 118, Hue(6, 195)},
        ModeCase{"StaticLeavesMacroKeyDark", ModeSettings(6, 3, 1, 1), 1, 120, kLightOff},
        ModeCase{"StaticSingle", ModeSettings(6, 3, 1, 0), 1, 131, User(195)},
        // Colour run: the spread 33(i + 1) mod 192, one on per step.
        ModeCase{"ColourRunLight0", ModeSettings(11, 4, 0, 0), 1, 0, Hue(34)},
        ModeCase{"ColourRunLight5", ModeSettings(11, 4, 0, 0), 3, 5, Hue(198 % 192 + 3)},
        // Row wave: row r hue phase + 1 + 24r.
        ModeCase{"RowWaveRow2", ModeSettings(12, 4, 1, 0), 1, 51, Hue(50)},
        ModeCase{"RowWaveRow5Backward", ModeSettings(12, 4, 0, 0), 2, 124, Hue((190 + 1 + 120) % 192)},
        // Fixed scheme: "ZZCCLedMode" 1, 2, 3 hue 25, 70, 95, else 174.
        ModeCase{"SchemeTwo", ModeSettings(17, 4, 0, 0, 2), 1, 99, Hue(70)},
        ModeCase{"SchemeOne", ModeSettings(17, 4, 0, 0, 1), 1, 0, Hue(25)},
        ModeCase{"SchemeNone", ModeSettings(17, 4, 0, 0, 0), 1, 0, Hue(174)},
        ModeCase{"SchemeUnknown", ModeSettings(17, 4, 0, 0, 9), 1, 0, Hue(174)},
        // Rings: ring i hue phase + 7(i + 1).
        ModeCase{"RingsCentre", ModeSettings(18, 4, 1, 0), 1, 51, Hue(8)},
        ModeCase{"RingsRing1", ModeSettings(18, 4, 1, 0), 1, 30, Hue(15)},
        ModeCase{"RingsOutermost", ModeSettings(18, 4, 1, 0), 1, 118, Hue(85)},
        // Snake, single colour: path frame 1 (lights 80 and 82) lit at 255, then down 5 a step.
        ModeCase{"SnakeJustLit", ModeSettings(24, 4, 1, 0), 1, 80, User(255 * 250 / 256)},
        ModeCase{"SnakeFading", ModeSettings(24, 4, 1, 0), 50, 80, User(255 * 5 / 256)},
        ModeCase{"SnakeDark", ModeSettings(24, 4, 1, 0), 51, 82, User(0)},
        // Snake, colourful: the table brightness and the hue at the colour index (index 0, then 3 a step).
        ModeCase{"SnakeColourful", ModeSettings(24, 4, 1, 1), 1, 80, Hue(3)},
        // Off, and the four-colour breathing's first step.
        ModeCase{"Off", ModeSettings(28, 4, 1, 1), 1, 51, kLightOff},
        ModeCase{"FourColourBreathing", ModeSettings(26, 4, 1, 0), 1, 7, LightEntry(FixedColour(0), 0)}),
    [](const ::testing::TestParamInfo<ModeCase>& modeCase) { return modeCase.param.name; });

TEST(KeyboardStaticMode, SingleColourTableBrightnessOnEveryLight) {
  Board board;
  board.Steps(ModeSettings(6, 1, 0, 0), 1);
  EXPECT_TRUE(testing::AllLightsAre(board.lights.entries, User(80)));
}

TEST(KeyboardCustomMode, ShowsTheCustomColoursAtTheTableBrightness) {
  Board board;
  const std::vector<Rgb> colours = {{1, 2, 3}, {4, 5, 6}};
  board.effects.SetCustomColours(colours);
  board.effects.SetCustomColour(77, {9, 8, 7});
  board.Steps(ModeSettings(20, 2, 0, 0), 1);
  EXPECT_EQ(board.At(0), LightEntry(1, 2, 3, 135));
  EXPECT_EQ(board.At(1), LightEntry(4, 5, 6, 135));
  EXPECT_EQ(board.At(77), LightEntry(9, 8, 7, 135));
  EXPECT_EQ(board.At(2), LightEntry(0, 0, 0, 135));
}

TEST(KeyboardFillMode, ForwardLightsTheOrderOneKeyAStepAndTheLitKeysFade) {
  Board board;
  const auto settings = ModeSettings(21, 4, 1, 0);
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.Level(0), 214);  // lit at 254, then the step's decay takes 40
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.Level(0), 174);
  EXPECT_EQ(board.effects.Level(1), 214);
  EXPECT_EQ(board.At(1), User(255 * 214 / 256));
  // Row 0 ends with lights 17-20 (steps 17-20); row 1 runs back from the number pad's minus (41).
  board.Steps(settings, 19);
  EXPECT_EQ(board.effects.Level(41), 214);
}

TEST(KeyboardFillMode, BackwardJumpsFromTheFirstPlaceToOnePastTheLast) {
  Board board;
  const auto settings = ModeSettings(21, 4, 0, 0);
  board.Steps(settings, 1);  // place 0 (light 0), then place 170, which holds no light
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.Level(0), 174);
  board.Steps(settings, 1);  // place 169 holds light 0 again
  EXPECT_EQ(board.effects.Level(0), 214);
}

TEST(KeyboardTwinkle, ALightReaching192StartsAgainAtZeroWithANewColour) {
  Board board;
  const auto settings = ModeSettings(15, 4, 0, 1);
  board.Steps(settings, 1);
  // Column 7 starts at 179; light 5 (F5) sits there with colour index 7 x 7.
  EXPECT_EQ(board.effects.Level(5), 181);
  EXPECT_EQ(board.effects.ColourIndex(5), 49);
  EXPECT_EQ(board.At(5), Hue(49, 0));  // past the pulse: dark
  board.Steps(settings, 5);
  EXPECT_EQ(board.effects.Level(5), 191);
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.Level(5), 0);
  const uint8_t colour = board.effects.ColourIndex(5);
  EXPECT_NE(colour, 49);
  board.Steps(settings, 4);  // level 8: pulse[8] = 64
  EXPECT_EQ(board.At(5), Hue(colour, 255 * 64 / 256));
  EXPECT_EQ(board.At(120), kLightOff) << "the macro keys are not among the twinkling keys";
}

TEST(KeyboardSlowTwinkle, ColumnsStartFurtherAlongThePulseCellByCell) {
  Board board;
  board.Steps(ModeSettings(22, 4, 0, 1), 1);
  // Column 10 starts at 112: its cells get 77, 42, 7 (light 30), then 7 - 35 wraps, so 7 - 98 = 165
  // (light 51); one step on light 30 is at 8, pulse[8] = 64.
  EXPECT_EQ(board.At(30), Hue(70, 255 * 64 / 256));
  EXPECT_EQ(board.At(51), Hue(70, 0));  // 166: past the pulse
}

}  // namespace
}  // namespace tavlin::lighting

namespace tavlin::lighting {
namespace {

// The lights whose level is `level`.
std::vector<uint8_t> LightsAtLevel(const KeyboardLightEffects& effects, uint8_t level) {
  std::vector<uint8_t> lights;
  for (uint8_t light = 0; light < kLightCount; ++light) {
    if (effects.Level(light) == level) lights.push_back(light);
  }
  return lights;
}

using Lights = std::vector<uint8_t>;
constexpr uint8_t kFreshlyLit = 215;  // 255 less the 40 of the step's own decay

TEST(KeyboardReactiveKeys, APressedKeyRisesHoldsWhileDownAndFadesAfterTheRelease) {
  Board board;
  const auto settings = ModeSettings(7, 4, 0, 0);
  board.Steps(settings, 1);
  board.effects.OnKeyPressed(10);  // position 10 holds light 10
  board.Steps(settings, 1);
  EXPECT_EQ(board.At(10), User(255 * 15 / 256));
  board.Steps(settings, 16);
  EXPECT_EQ(board.effects.Level(10), 255);
  board.Steps(settings, 20);
  EXPECT_EQ(board.effects.Level(10), 255) << "a key held down stays lit";
  board.effects.OnKeyReleased(10);
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.Level(10), 250);
  board.Steps(settings, 50);
  EXPECT_EQ(board.effects.Level(10), 0);
  EXPECT_EQ(board.At(10), User(0));
  EXPECT_EQ(LightsAtLevel(board.effects, 0).size(), kLightCount) << "only the pressed key lit";
}

TEST(KeyboardReactiveKeys, TheKeyPositionLeadsToItsLightAndPositionsWithoutOneAreIgnored) {
  Board board;
  const auto settings = ModeSettings(25, 4, 0, 1);
  board.Steps(settings, 1);
  board.effects.OnKeyPressed(3);    // holds light 51
  board.effects.OnKeyPressed(4);    // holds no light
  board.effects.OnKeyPressed(126);  // past the table
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, 15), (Lights{51}));
  // Colourful: the light's colour index from the spread, 33 x 52 mod 192.
  EXPECT_EQ(board.At(51), Hue(33 * 52 % 192, 255 * 15 / 256));
}

TEST(KeyboardReactiveKeys, KeysTypedWhileThePreviewRestsKeepOnlyTheLatest) {
  Board board;
  const auto settings = ModeSettings(7, 4, 0, 0);
  board.Steps(settings, 1);
  for (int i = 0; i < 10000; ++i) board.effects.OnKeyPressed(10);
  board.effects.OnKeyPressed(11);
  EXPECT_LE(board.effects.PendingKeyEvents(), 64u);
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.PendingKeyEvents(), 0u);
  EXPECT_EQ(LightsAtLevel(board.effects, 15), (Lights{10, 11}));
}

TEST(KeyboardReactiveKeys, ANewLayoutMovesTheKeys) {
  Board board;
  const auto settings = ModeSettings(7, 4, 0, 0);
  board.Steps(settings, 1);
  const std::vector<uint8_t> layout = {60, 61};
  board.effects.SetLightPositions(layout);
  board.effects.OnKeyPressed(1);
  board.effects.OnKeyPressed(10);  // no longer a position
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, 15), (Lights{61}));
}

TEST(KeyboardRipple, ADotTravelsEachWayAlongTheRowOfThePressedKey) {
  Board board;
  const auto settings = ModeSettings(9, 4, 0, 0);
  board.Steps(settings, 1);
  board.effects.OnKeyPressed(3);  // the O key: column 10, row 2
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{51}));
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{50, 52}));  // columns 9 and 11
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{49, 53}));  // columns 8 and 12
  EXPECT_EQ(board.At(53), User(255 * kFreshlyLit / 256));
  // The release starts nothing, and the dots leave the grid.
  board.effects.OnKeyReleased(3);
  board.Steps(settings, 12);
  EXPECT_TRUE(LightsAtLevel(board.effects, kFreshlyLit).empty());
}

TEST(KeyboardRipple, TheSpaceBarShowsARippleThatPassesIt) {
  Board board;
  const auto settings = ModeSettings(9, 4, 0, 0);
  board.Steps(settings, 1);
  board.effects.OnKeyPressed(107);  // left Alt: column 3, row 5; the space bar is column 7
  board.Steps(settings, 5);
  EXPECT_EQ(board.effects.Level(108), kFreshlyLit);
  EXPECT_NE(board.At(108).brightness, 0);
}

TEST(KeyboardReactiveColour, APressSpreadsAsADiamondRing) {
  Board board;
  const auto settings = ModeSettings(8, 4, 0, 0);
  board.Steps(settings, 1);
  board.effects.OnKeyPressed(3);
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{51}));
  board.Steps(settings, 1);
  // One step of distance: above (30), left (50), right (52) and below (72) in the grid.
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{30, 50, 52, 72}));
  // The colour index moves on 7 a step from the spread: light 30 started at 33 x 31 mod 192 = 63.
  EXPECT_EQ(board.effects.ColourIndex(30), (63 + 21) % 192);
}

TEST(KeyboardSparkle, SixKeysOfThePoolLightAStep) {
  Board board;
  const auto settings = ModeSettings(10, 4, 0, 1);
  board.Steps(settings, 1);
  const Lights lit = LightsAtLevel(board.effects, kFreshlyLit);
  EXPECT_GE(lit.size(), 1u);
  EXPECT_LE(lit.size(), 6u);
  for (const uint8_t light : lit) {
    EXPECT_NE(std::find(keyboard::kSparkleLights.begin(), keyboard::kSparkleLights.end(), light),
              keyboard::kSparkleLights.end());
    EXPECT_EQ(board.At(light), Hue(board.effects.ColourIndex(light), 255 * kFreshlyLit / 256));
  }
}

TEST(KeyboardRain, TheDropRisesFromBelowTheGridOnTheFifthStep) {
  Board board;
  const auto settings = ModeSettings(13, 4, 0, 0);
  board.Steps(settings, 4);
  EXPECT_EQ(LightsAtLevel(board.effects, 0).size(), kLightCount);
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{81}));  // column 9, row 5
}

TEST(KeyboardEdgeRipple, StartsAtTheTopOfTheSecondColumn) {
  Board board;
  const auto settings = ModeSettings(16, 4, 0, 0);
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, 0).size(), kLightCount);  // column 1 row 0 holds no light
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{0, 21}));
}

TEST(KeyboardCascade, ACurtainOfColumnsThenThePairsThenARippleAndAgain) {
  Board board;
  const auto settings = ModeSettings(14, 4, 0, 0);
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{21, 42, 63, 84, 105}));
  board.Steps(settings, 1);
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), (Lights{0, 22, 43, 64, 102, 106}));
  board.Steps(settings, 18);  // the curtain's 20 frames
  board.Steps(settings, 1);
  Lights pair = {keyboard::kCascadePairs[0][0], keyboard::kCascadePairs[0][1]};
  std::sort(pair.begin(), pair.end());
  EXPECT_EQ(LightsAtLevel(board.effects, kFreshlyLit), pair);
  // The ripple from P reaches the bottom left macro key (14 cells away); then the cascade starts again.
  bool cornerLit = false;
  bool curtainAgain = false;
  for (int step = 0; step < 400 && !curtainAgain; ++step) {
    board.Steps(settings, 1);
    cornerLit = cornerLit || board.effects.Level(124) == kFreshlyLit;
    curtainAgain = cornerLit && LightsAtLevel(board.effects, kFreshlyLit) == Lights{21, 42, 63, 84, 105};
  }
  EXPECT_TRUE(cornerLit);
  EXPECT_TRUE(curtainAgain);
}

TEST(KeyboardModeChange, StartsTheNewModeAfresh) {
  Board board;
  board.Steps(ModeSettings(8, 4, 0, 0), 1);
  board.effects.OnKeyPressed(3);
  board.Steps(ModeSettings(8, 4, 0, 0), 2);
  ASSERT_NE(board.effects.Level(30), 0);
  board.Steps(ModeSettings(1, 4, 1, 1), 1);
  EXPECT_EQ(LightsAtLevel(board.effects, 0).size(), kLightCount);
  EXPECT_EQ(board.effects.phase(), 1);
  EXPECT_EQ(board.effects.ColourIndex(0), 33);
  // Back to the ripple: the masks were emptied, nothing travels on.
  board.Steps(ModeSettings(8, 4, 0, 0), 3);
  EXPECT_EQ(LightsAtLevel(board.effects, 0).size(), kLightCount);
}

TEST(KeyboardModeChange, ARequestedRestartStartsTheSameModeAfresh) {
  Board board;
  const auto settings = ModeSettings(11, 4, 0, 0);
  board.Steps(settings, 5);
  ASSERT_EQ(board.effects.ColourIndex(0), 38);
  board.effects.RequestRestart();
  board.Steps(settings, 1);
  EXPECT_EQ(board.effects.ColourIndex(0), 34);
}

TEST(KeyboardRecordedEffect, ModesWithoutAStepPlayTheRecordedEffect) {
  for (const int number : {0, 19, 31, 200}) {
    const auto mode = static_cast<uint8_t>(number);
    Board board;
    board.Steps(ModeSettings(mode, 4, 0, 0), 1);
    EXPECT_TRUE(testing::AllLightsAre(board.lights.entries, kLightOff)) << "empty effect, mode " << int{mode};
    board.effects.recordedEffect().ReplaceSteps({testing::Step(1, 4, 1000, {9, 9, 9}, 4)});
    board.Steps(ModeSettings(mode, 4, 0, 0), 1);
    EXPECT_EQ(board.At(3), LightEntry(9, 9, 9, 255)) << "mode " << int{mode};
  }
}

TEST(KeyboardPacing, StepPeriodsFollowTheModesThresholdsIn2msCounts) {
  using std::chrono::milliseconds;
  struct Case {
    uint8_t mode, speed;
    milliseconds period;
  };
  for (const Case& c : {Case{1, 0, milliseconds(8)}, Case{1, 4, milliseconds(2)}, Case{2, 4, milliseconds(2)},
                        Case{3, 1, milliseconds(8)}, Case{26, 0, milliseconds(10)}, Case{16, 0, milliseconds(20)},
                        Case{16, 3, milliseconds(10)}, Case{10, 0, milliseconds(40)}, Case{11, 4, milliseconds(16)},
                        Case{30, 0, milliseconds(4)}, Case{30, 2, milliseconds(2)}, Case{7, 0, milliseconds(40)},
                        Case{28, 2, milliseconds(16)}, Case{29, 0, milliseconds(4)}, Case{29, 4, milliseconds(4)},
                        Case{0, 0, milliseconds(2)}, Case{19, 0, milliseconds(2)}, Case{1, 9, milliseconds(2)}}) {
    LightInfoRecord settings;
    settings.mode = c.mode;
    settings.speed = c.speed;
    EXPECT_EQ(KeyboardLightEffects::StepPeriod(settings), c.period) << int{c.mode} << "/" << int{c.speed};
  }
}

TEST(KeyboardPacing, OnlyTheStreamedModesNeedTheHostWhileNobodyLooks) {
  for (uint8_t mode = 0; mode < 40; ++mode) {
    EXPECT_EQ(KeyboardLightEffects::NeedsHostAnimation(mode), mode == 29 || mode == 30) << int{mode};
  }
  for (const int mode : {6, 17, 20, 28}) EXPECT_TRUE(KeyboardLightEffects::IsStillMode(static_cast<uint8_t>(mode)));
  for (const int mode : {1, 7, 23, 29, 30}) EXPECT_FALSE(KeyboardLightEffects::IsStillMode(static_cast<uint8_t>(mode)));
}

TEST(KeyboardFrame, ThreeBytesPerLightScaledByItsBrightnessOnlyForLightsUnderKeys) {
  Board board;
  board.lights.entries.AllOff();
  board.lights.entries.Set(5, LightEntry(200, 100, 50, 128));
  board.lights.entries.Set(51, LightEntry(255, 255, 255, 255));
  board.lights.entries.Set(150, LightEntry(255, 255, 255, 255));  // no key position holds light 150
  const std::vector<uint8_t> frame = board.effects.Frame(512);
  ASSERT_EQ(frame.size(), 512u);
  EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 15, frame.begin() + 18)), (std::vector<uint8_t>{100, 50, 25}));
  EXPECT_EQ((std::vector<uint8_t>(frame.begin() + 153, frame.begin() + 156)), (std::vector<uint8_t>{254, 254, 254}));
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 512 - 6) << "light 150 and the bytes past the lights stay 0";
}

TEST(KeyboardFrame, TheKeyLightMapNarrowsTheLightsAndAShortFrameHoldsWhatFits) {
  Board board;
  board.lights.entries.Fill(LightEntry(255, 255, 255, 255));
  const std::vector<uint8_t> keyLightMap = {2, 255, 7, 170};
  board.effects.SetStreamedLights(keyLightMap);
  const std::vector<uint8_t> frame = board.effects.Frame(3 * 8 + 1);
  std::vector<uint8_t> expected(25, 0);
  for (const std::size_t light : {2u, 7u}) std::fill_n(expected.begin() + 3 * light, 3, 254);
  EXPECT_EQ(frame, expected);
  EXPECT_TRUE(board.effects.Frame(2).size() == 2 && board.effects.Frame(2) == std::vector<uint8_t>(2, 0));
}

}  // namespace
}  // namespace tavlin::lighting
