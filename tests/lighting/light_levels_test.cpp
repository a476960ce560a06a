// Per-light levels and column marks: decay, re-lighting of marked columns and rotation.
#include "lighting/light_levels.h"

#include <gtest/gtest.h>

#include <array>

namespace tavlin::lighting {
namespace {

struct DecayCase {
  uint8_t mode;
  uint8_t level;
  uint8_t expected;
};

TEST(DecayLevel, LosesTheStepOfItsLevelAndMode) {
  // The pinned points show the loss growing with the level. In mode 0, 255 and 128 lose 40, 127
  // and 64 lose 30, 63 and 32 lose 15, 31 and 17 lose 8, and 16 and 1 lose 1. Modes 11 and 29 step
  // in finer bands, with 144 losing 45 but 143 losing 40. Other modes follow mode 0 except 63 and
  // 32, which lose 10.
  const DecayCase cases[] = {
      // mode 0
      {0, 255, 215},
      {0, 128, 88},
      {0, 127, 97},
      {0, 64, 34},
      {0, 63, 48},
      {0, 32, 17},
      {0, 31, 23},
      {0, 17, 9},
      {0, 16, 15},
      {0, 1, 0},
      {0, 0, 0},
      // modes 11 and 29
      {11, 255, 210},
      {29, 144, 99},
      {29, 143, 103},
      {29, 128, 88},
      {29, 112, 77},
      {29, 96, 66},
      {29, 80, 55},
      {29, 64, 44},
      {29, 63, 53},
      {29, 32, 22},
      {29, 31, 26},
      {29, 17, 12},
      {29, 16, 15},
      {29, 0, 0},
      // any other mode
      {21, 255, 215},
      {21, 128, 88},
      {10, 64, 34},
      {10, 63, 53},
      {9, 32, 22},
      {9, 31, 23},
      {1, 17, 9},
      {1, 16, 15},
      {1, 1, 0},
  };
  for (const DecayCase& c : cases) {
    // A fresh LightLevels per case, so one case's level can't carry into the next.
    LightLevels levels;
    levels.SetLevel(5, c.level);
    levels.DecayLevel(5, c.mode);
    EXPECT_EQ(levels.Level(5), c.expected) << "mode " << int{c.mode} << " level " << int{c.level};
  }
}

TEST(DecayLevel, AFullLevelFadesOutAndStaysDark) {
  LightLevels levels;
  levels.SetLevel(0, 255);
  int steps = 0;
  // The 1000-step cap ends the loop if the level ever stalls above 0; a full level must reach 0 in
  // fewer than 40 steps and stay there.
  while (levels.Level(0) != 0 && steps < 1000) {
    levels.DecayLevel(0, 7);
    ++steps;
  }
  EXPECT_EQ(levels.Level(0), 0);
  EXPECT_LT(steps, 40);
  levels.DecayLevel(0, 7);
  EXPECT_EQ(levels.Level(0), 0);
}

TEST(LightLevels, OutOfRangeLightsAndPlacesAreIgnored) {
  LightLevels levels;
  // kMaxLights and kColumnPlaces are one past the last light and place: writes there change
  // nothing and reads give 0.
  levels.SetLevel(kMaxLights, 200);
  levels.DecayLevel(kMaxLights, 0);
  levels.SetColumnMark(kColumnPlaces, 1);
  EXPECT_EQ(levels.Level(kMaxLights), 0);
  EXPECT_EQ(levels.ColumnMark(kColumnPlaces), 0);
}

TEST(ClearMarkedLevels, RelightsMarkedLightsUpToTheLimit) {
  struct Case {
    std::size_t limit;
    std::array<uint8_t, 12> expected;
  };
  const Case cases[] = {
      {kBaseMarkedLights, {255, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0}},  // lights 0-8 only
      {15, {255, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0}},               // a 15-light pad
  };
  for (const Case& c : cases) {
    LightLevels levels;
    // Marks at places 0, 2, 8 and 10 relight those lights to 255 only below the limit, so the base
    // limit leaves light 10 dark while 15 includes it; unmarked lights stay 0.
    for (std::size_t place : {0u, 2u, 8u, 10u}) levels.SetColumnMark(place, 1);
    levels.ClearMarkedLevels(c.limit);
    for (std::size_t light = 0; light < c.expected.size(); ++light) {
      EXPECT_EQ(levels.Level(light), c.expected[light]) << "limit " << c.limit << " light " << light;
    }
  }
}

TEST(RotateColumns, MovesEveryMarkOnePlaceAroundTheRotatedPlaces) {
  struct Case {
    uint8_t direction;
    std::size_t places;
    std::size_t markedBefore;
    std::size_t markedAfter;
  };
  // Direction 1 moves a mark to the next place and 0 to the previous one; with all places, 22 and
  // 0 wrap into each other, and with 8 only places 0 to 7 turn.
  const Case cases[] = {
      {1, kColumnPlaces, 0, 1},
      {1, kColumnPlaces, 22, 0},  // towards the end, round to the front
      {0, kColumnPlaces, 1, 0},
      {0, kColumnPlaces, 0, 22},  // towards the start, round to the back
      {0, 8, 0, 7},
      {1, 8, 7, 0},    // only the first eight places
      {1, 8, 10, 10},  // a place outside them stays
  };
  for (const Case& c : cases) {
    LightLevels levels;
    levels.SetColumnMark(c.markedBefore, 3);
    levels.RotateColumns(c.direction, c.places);
    // Checking every place catches a mark copied instead of moved; its value 3 must arrive
    // unchanged.
    for (std::size_t place = 0; place < kColumnPlaces; ++place) {
      EXPECT_EQ(levels.ColumnMark(place), place == c.markedAfter ? 3 : 0)
          << "direction " << int{c.direction} << " places " << c.places << " from " << c.markedBefore;
    }
  }
}

TEST(ClearLevels, ZeroesLevelsAndMarks) {
  LightLevels levels;
  levels.SetLevel(169, 9);
  levels.SetColumnMark(22, 1);
  levels.ClearLevels();
  EXPECT_EQ(levels.Level(169), 0);
  EXPECT_EQ(levels.ColumnMark(22), 0);
}

}  // namespace
}  // namespace tavlin::lighting
