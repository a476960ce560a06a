// The fixed tables: the colours and curves the effects are built from.
#include "lighting/light_tables.h"

#include <gtest/gtest.h>

#include "light_test_support.h"
#include "lighting/hue_wheel.h"

namespace tavlin::lighting {
namespace {

struct HueCase {
  std::size_t position;
  Rgb colour;
};

TEST(HueWheel, PassesThroughTheSixSegmentStarts) {
  // Segments begin every 32 places on the 192-place wheel; 31 and 32 show one segment ending at
  // full yellow and the next starting with red down to 248.
  const HueCase cases[] = {
      {0, {255, 1, 0}},    {31, {255, 255, 0}}, {32, {248, 255, 0}},  {64, {0, 255, 1}},
      {96, {0, 248, 255}}, {128, {1, 0, 255}},  {160, {255, 0, 248}}, {191, {255, 0, 0}},
  };
  for (const HueCase& c : cases) EXPECT_EQ(kHueWheel[c.position], c.colour) << "position " << c.position;
}

TEST(HueWheel, EveryColourIsFullySaturated) {
  // One channel full, one dark: walking the wheel never passes through white or grey.
  for (std::size_t i = 0; i < kHueWheelSize; ++i) {
    const Rgb c = kHueWheel[i];
    const int full = (c.red == 255) + (c.green == 255) + (c.blue == 255);
    const int dark = (c.red == 0) + (c.green == 0) + (c.blue == 0);
    EXPECT_GE(full, 1) << i;
    EXPECT_GE(dark, 1) << i;
  }
}

TEST(HueWheel, PositionsPastTheWheelGoRoundIt) {
  // HueColour takes the position modulo 192: 192 gives place 0 and 255 gives place 63.
  EXPECT_EQ(HueColour(192), kHueWheel[0]);
  EXPECT_EQ(HueColour(255), kHueWheel[63]);
}

TEST(BreathingCurve, RisesToFullAndFallsSymmetrically) {
  const std::pair<std::size_t, uint8_t> cases[] = {{0, 0},    {10, 10},  {11, 12},  {17, 24},  {18, 27},
                                                   {62, 248}, {63, 255}, {64, 255}, {117, 10}, {127, 0}};
  for (const auto& [position, value] : cases) EXPECT_EQ(BreathingCurve(position), value) << position;
  // The curve rises strictly over 0 to 63 and is mirrored about the middle, so position i equals
  // 127 - i and both 63 and 64 are 255.
  for (std::size_t i = 0; i + 1 < 64; ++i) EXPECT_LT(BreathingCurve(i), BreathingCurve(i + 1)) << i;
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(BreathingCurve(i), BreathingCurve(127 - i)) << i;
}

TEST(WaveCurve, RisesFrom22To255OverHalfItsLengthAndFallsBack) {
  // WaveCurve repeats every 96: it is 22 at both ends and 255 at 47 and 48, never falls in the
  // first half, and mirrors that in the second.
  EXPECT_EQ(WaveCurve(0), 22);
  EXPECT_EQ(WaveCurve(47), 255);
  EXPECT_EQ(WaveCurve(48), 255);
  EXPECT_EQ(WaveCurve(95), 22);
  EXPECT_EQ(WaveCurve(96), WaveCurve(0));
  for (std::size_t i = 0; i + 1 < 48; ++i) EXPECT_LE(WaveCurve(i), WaveCurve(i + 1)) << i;
  for (std::size_t i = 0; i < 48; ++i) EXPECT_EQ(WaveCurve(i), WaveCurve(95 - i)) << i;
}

TEST(SpeedTables, GiveTheirValuesAndStayInsideForOutOfRangeSettings) {
  struct Case {
    uint8_t setting;
    uint8_t brightness;
    uint32_t blinkMs;
    uint8_t passes;
    uint8_t spectrumPasses;
  };
  // Settings 0 to 4 step through each table; any setting from 5 up, checked at 5, 14 and 255,
  // gives 255, 200 ms and 0 passes.
  const Case cases[] = {
      {0, 0, 1600, 8, 4},  {1, 80, 1200, 6, 4}, {2, 135, 800, 4, 3},  {3, 195, 400, 2, 2},
      {4, 255, 200, 1, 1}, {5, 255, 200, 0, 0}, {14, 255, 200, 0, 0}, {255, 255, 200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.setting});
    EXPECT_EQ(BrightnessForLevel(c.setting), c.brightness);
    EXPECT_EQ(BlinkPeriodMs(c.setting), c.blinkMs);
    EXPECT_EQ(PassPeriod(c.setting), c.passes);
    EXPECT_EQ(SpectrumPassPeriod(c.setting), c.spectrumPasses);
  }
}

TEST(FixedColours, AreTheFourColoursInOrder) {
  EXPECT_EQ(FixedColour(0), (Rgb{0, 255, 180}));
  EXPECT_EQ(FixedColour(1), (Rgb{0, 255, 0}));
  EXPECT_EQ(FixedColour(2), (Rgb{255, 255, 255}));
  EXPECT_EQ(FixedColour(3), (Rgb{255, 0, 0}));
  // Index 4 wraps back to colour 0.
  EXPECT_EQ(FixedColour(4), FixedColour(0));
}

TEST(LightEntry, PacksRedLowestAndBrightnessHighest) {
  // Red goes in the lowest byte, then green, blue and brightness, so 0x11, 0x22, 0x33, 0x44 pack
  // to 0x44332211, and FromPacked undoes it.
  const LightEntry entry{0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(entry.Packed(), 0x44332211u);
  EXPECT_EQ(LightEntry::FromPacked(0x44332211u), entry);
}

}  // namespace
}  // namespace tavlin::lighting
