// The keyboard's light geometry: the rows the keyboard family is known by, and the shape every effect
// relies on (each light in one cell, the sweep over the keys, rings around the O key, the fill's order).
#include "products/keyboard/keyboard_light_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tavlin::lighting::keyboard {
namespace {

using Column = std::array<uint8_t, kRows>;

// Steps by +1 or -1 toward to and stops right after pushing to, so both ends are included and from
// == to gives one light; Range(15, 0) yields the 16 lights 15, 14, ..., 0.
std::vector<uint8_t> Range(int from, int to) {  // from..to inclusive, either way
  std::vector<uint8_t> lights;
  for (int i = from;; i += from <= to ? 1 : -1) {
    lights.push_back(static_cast<uint8_t>(i));
    if (i == to) break;
  }
  return lights;
}

// Joins the parts in the order given, so an expected sequence can be written as runs of lights.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The grid cell of a light.
std::pair<int, int> CellOf(uint8_t light) {
  // Scans column by column and returns the first cell holding the light, or {-1, -1} when none
  // does; since each light sits in one cell, the first match is the only one.
  for (std::size_t c = 0; c < kColumns; ++c)
    for (std::size_t r = 0; r < kRows; ++r)
      if (kLightMatrix[c][r] == light) return {static_cast<int>(c), static_cast<int>(r)};
  return {-1, -1};
}

// Pins four whole columns, then checks that every filled cell holds a light below kLightCount and
// that no light sits in two cells.
TEST(KeyboardLightMatrix, KnownColumnsAndOneCellPerLight) {
  EXPECT_EQ(kLightMatrix[0], (Column{kNoLight, 120, 121, 122, 123, 124}));
  EXPECT_EQ(kLightMatrix[1], (Column{kNoLight, 21, 42, 63, 84, 105}));
  EXPECT_EQ(kLightMatrix[2], (Column{0, 22, 43, 64, 102, 106}));
  EXPECT_EQ(kLightMatrix[22], (Column{kNoLight, 41, 16, 119, 118, 131}));
  std::set<uint8_t> seen;
  for (const Column& column : kLightMatrix) {
    for (const uint8_t light : column) {
      if (light == kNoLight) continue;
      ASSERT_LT(light, kLightCount);
      EXPECT_TRUE(seen.insert(light).second) << "light " << int{light} << " in two cells";
    }
  }
}

TEST(KeyboardSweepOrder, RunsOverEveryKeyOnceFromTheKnownStartToTheKnownEnd) {
  // The sweep opens with 83, 79, 80, 82, runs 15 down to 0, then takes column 1's lights from row
  // 1 to row 5: 25 lights in all.
  const std::vector<uint8_t> head = Concat({{83, 79, 80, 82}, Range(15, 0), {21, 42, 63, 84, 105}});
  // std::equal reads only as many sweep entries as head holds, so this checks a prefix.
  ASSERT_TRUE(std::equal(head.begin(), head.end(), kSweepOrder.begin()));
  EXPECT_EQ((std::vector<uint8_t>(kSweepOrder.end() - 3, kSweepOrder.end())), (std::vector<uint8_t>{75, 76, 77}));
  std::set<uint8_t> seen;
  // Every sweep light must be new, have a grid cell, count as in the sweep and map to itself as a
  // key; 108 distinct lights must pass.
  for (const uint8_t light : kSweepOrder) {
    EXPECT_TRUE(seen.insert(light).second) << "light " << int{light} << " twice";
    EXPECT_NE(CellOf(light).first, -1) << "light " << int{light} << " has no cell";
    EXPECT_TRUE(InSweepOrder(light));
    EXPECT_EQ(LightAtKey(light), light);
  }
  EXPECT_EQ(seen.size(), 108u);
  // Lights off the sweep must test false and map to kNoLight, including 16 and 120, which do have
  // cells in the pinned columns.
  for (const int notAKey : {16, 17, 120, 124, 131, 169, 170, 255}) {
    EXPECT_FALSE(InSweepOrder(notAKey)) << notAKey;
    EXPECT_EQ(LightAtKey(notAKey), kNoLight) << notAKey;
  }
}

TEST(KeyboardRings, CentreAndNeighboursAroundTheOKeyAndEveryKeyInOneRing) {
  EXPECT_EQ(kRings[0][0], 51);
  EXPECT_TRUE(std::all_of(kRings[0].begin() + 1, kRings[0].end(), [](uint8_t l) { return l == kNoLight; }));
  const std::vector<uint8_t> ring1(kRings[1].begin(), kRings[1].begin() + 6);
  EXPECT_EQ(ring1, (std::vector<uint8_t>{30, 50, 71, 72, 52, 31}));
  EXPECT_EQ((std::vector<uint8_t>(kRings[11].begin(), kRings[11].begin() + 3)), (std::vector<uint8_t>{118, 119, 41}));
  // The neighbours of a staggered cell: the two above are (c, r-1) and (c+1, r-1).
  const auto [oc, orow] = CellOf(51);
  // On the staggered grid, (|dc| + |dr| + |dc + dr|) / 2 counts the steps between cells; each
  // light of ring 1 must give 1. For example, dc = 1, dr = -1 gives (1 + 1 + 0) / 2 = 1, while dc
  // = 1, dr = 1 gives 2.
  for (const uint8_t light : ring1) {
    const auto [c, r] = CellOf(light);
    const int dc = c - oc, dr = r - orow;
    EXPECT_EQ((std::abs(dc) + std::abs(dr) + std::abs(dc + dr)) / 2, 1) << "light " << int{light};
  }
  // The multiset counts each light over all rings, so a key in two rings or in none fails; ring
  // lights that aren't keys go unchecked.
  std::multiset<uint8_t> ringed;
  for (const auto& ring : kRings)
    for (const uint8_t light : ring)
      if (light != kNoLight) ringed.insert(light);
  for (const uint8_t key : kSweepOrder) EXPECT_EQ(ringed.count(key), 1u) << "key " << int{key};
}

// kColumnCells is the matrix moved down one row: slot 0 of every column is kNoCell, and slot r + 1
// copies row r, with kNoLight turned into kNoCell.
TEST(KeyboardColumnCells, TheGridWithAnEmptyCellOnTop) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    EXPECT_EQ(kColumnCells[c][0], kNoCell);
    for (std::size_t r = 0; r < kRows; ++r) {
      const uint8_t light = kLightMatrix[c][r];
      EXPECT_EQ(kColumnCells[c][r + 1], light == kNoLight ? kNoCell : light) << c << "," << r;
    }
  }
}

TEST(KeyboardFillOrder, RowByRowTurningAtEachEndThenSkipsAndTheEscKey) {
  // Runs turn at each row's end (0 up to 15, 41 down to 21, 42 up to 61, ...), and the pieces add
  // up to 170 entries, closing with 16 kNoLight skips and 44 entries of light 0.
  const std::vector<uint8_t> expected =
      Concat({Range(0, 15), Range(17, 20), Range(41, 21), Range(42, 61), {119}, Range(78, 75), {kNoLight},
              Range(74, 63), {84, kNoLight}, Range(85, 99), Range(118, 105), std::vector<uint8_t>(16, kNoLight),
              std::vector<uint8_t>(44, 0)});
  ASSERT_EQ(expected.size(), kFillOrder.size());
  EXPECT_EQ(std::vector<uint8_t>(kFillOrder.begin(), kFillOrder.end()), expected);
}

TEST(KeyboardSnakePath, FollowsTheSweepOverItsFiftyTwoFrames) {
  std::vector<uint8_t> run;
  // Joining the lit slots of every frame in order must give the sweep order exactly, so frames can
  // neither skip, repeat nor reorder keys.
  for (const auto& frame : kPath) {
    for (const uint8_t light : frame) {
      if (light != kNoLight) run.push_back(light);
    }
    EXPECT_NE(frame[0], kNoLight) << "an empty frame";
  }
  EXPECT_EQ(run, std::vector<uint8_t>(kSweepOrder.begin(), kSweepOrder.end()));
}

TEST(KeyboardSparkle, PoolPlacesAreDistinctAndInsideTheList) {
  // The pool holds places in kSparkleLights: equal set and pool sizes prove the places distinct,
  // and the largest being below the list size puts every place inside it.
  std::set<uint8_t> places(kSparklePool.begin(), kSparklePool.end());
  EXPECT_EQ(places.size(), kSparklePool.size());
  EXPECT_LT(*places.rbegin(), kSparkleLights.size());
  for (const uint8_t light : kSparkleLights) EXPECT_LT(light, kLightCount);
}

// The curve is pinned at its first five steps, rises without falling to 255 at step 24, never
// rises from 24 to 88, and is 0 from step 88 on.
TEST(KeyboardPulseCurve, RisesToFullAtStep24AndIsDarkFromStep88) {
  EXPECT_EQ((std::vector<uint8_t>(kPulseCurve.begin(), kPulseCurve.begin() + 5)), (std::vector<uint8_t>{0, 4, 8, 14, 22}));
  EXPECT_EQ(*std::max_element(kPulseCurve.begin(), kPulseCurve.end()), 255);
  EXPECT_EQ(kPulseCurve[24], 255);
  EXPECT_TRUE(std::is_sorted(kPulseCurve.begin(), kPulseCurve.begin() + 25));
  EXPECT_TRUE(std::is_sorted(kPulseCurve.begin() + 24, kPulseCurve.begin() + 89, std::greater<>()));
  EXPECT_TRUE(std::all_of(kPulseCurve.begin() + 88, kPulseCurve.end(), [](uint8_t v) { return v == 0; }));
}

TEST(KeyboardCascade, FramesAndPairsHoldLightsOfTheGrid) {
  // Frame slots equal to kNoCell are empty; every other light in the frames and pairs must have a
  // grid cell.
  for (const auto& frame : kCascadeFrames) {
    for (const uint8_t light : frame) {
      if (light == kNoCell) continue;
      EXPECT_NE(CellOf(light).first, -1) << int{light};
    }
  }
  for (const auto& pair : kCascadePairs)
    for (const uint8_t light : pair) EXPECT_NE(CellOf(light).first, -1) << int{light};
  EXPECT_EQ(kCascadePairs.back()[1], 72);  // the pairs close in on the L key, whose fading ends the stage
}

}  // namespace
}  // namespace tavlin::lighting::keyboard
