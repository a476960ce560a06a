/*
 * Checks the pure geometry helpers behind the controls: the rectangle a rubber band spans between
 * two mouse points, whether that band reaches a key, the ring sweep of a value as whole degrees,
 * and where a panned picture's source window moves. Each test runs a table of cases through one
 * function. Every failure message names its case. PrintTo lets failing Edges comparisons print as
 * (left,top,right,bottom).
 */
#include "ui/controls/geometry_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tavlin::ui {

// googletest finds PrintTo by argument-dependent lookup, so it must sit in the same namespace as
// Edges to replace the raw byte dump.
void PrintTo(const Edges& e, std::ostream* os) {
  *os << "(" << e.left << "," << e.top << "," << e.right << "," << e.bottom << ")";
}

namespace {

struct BandCase {
  const char* what;
  PixelPoint start;
  PixelPoint current;
  Edges expected;
};

TEST(RubberBand, SpansBothPointsWhicheverWayTheMouseWent) {
  // Each of the four drags starts at a different corner of the same 10,20..50,60 box, so the
  // expected band is the same: left <= right and top <= bottom whichever way the mouse moved. A
  // drag of zero size gives a band that is a single point.
  const BandCase cases[] = {
      {"down right", {10, 20}, {50, 60}, {10, 20, 50, 60}},
      {"up left", {50, 60}, {10, 20}, {10, 20, 50, 60}},
      {"down left", {50, 20}, {10, 60}, {10, 20, 50, 60}},
      {"up right", {10, 60}, {50, 20}, {10, 20, 50, 60}},
      {"a point", {7, 7}, {7, 7}, {7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RubberBand(c.start, c.current), c.expected) << c.what;
  }
}

struct ReachCase {
  const char* what;
  Edges band;  // inclusive
  Edges key;   // right/bottom exclusive: a key at x 100..139, y 50..79
  bool reaches;
};

TEST(RubberBand, ReachesKeysItOverlapsOrTouches) {
  // With right and bottom exclusive, this key covers x 100..139 and y 50..79.
  const Edges key{100, 50, 140, 80};
  // Band edges are inclusive. A band whose right edge is 100 touches key column 100 and reaches
  // the key, while 99 does not. A band whose left edge is 140 starts past column 139. A band with
  // top == bottom == 65 is a line inside rows 50..79. A key with left == right covers no pixel, so
  // even a band over everything misses it.
  const ReachCase cases[] = {
      {"covers the key", {90, 40, 150, 90}, key, true},
      {"inside the key", {110, 60, 120, 70}, key, true},
      {"ends on the key's first column", {10, 60, 100, 70}, key, true},
      {"starts on the key's last column", {139, 60, 200, 70}, key, true},
      {"ends on the key's first row", {110, 0, 120, 50}, key, true},
      {"starts on the key's last row", {110, 79, 120, 100}, key, true},
      {"stops one pixel left of it", {10, 60, 99, 70}, key, false},
      {"starts one pixel right of it", {140, 60, 200, 70}, key, false},
      {"stops one pixel above it", {110, 0, 120, 49}, key, false},
      {"starts just below it", {110, 80, 120, 100}, key, false},
      {"same columns, other rows", {100, 0, 139, 10}, key, false},
      {"a line across the key", {0, 65, 300, 65}, key, true},
      {"an empty key", {0, 0, 300, 300}, {100, 50, 100, 80}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RubberBandReaches(c.band, c.key), c.reaches) << c.what;
  }
}

struct SweepCase {
  int value, minimum, maximum;
  int degrees;
};

TEST(RingSweep, IsTheShareOfTheRangeInWholeDegrees) {
  // The share is truncated, not rounded: 1 of 0..7 is 51.4 degrees, so 51. 33 of 0..100 is 118.8,
  // so 118. 1 of 0..1000000 gives 0. Values below the minimum give 0 and values above the maximum
  // give 360. A range with maximum <= minimum gives 0. The last case's span, 4294967295, does not
  // fit in an int, and the case still expects 360.
  const SweepCase cases[] = {
      {25, 0, 100, 90},   {0, 0, 100, 0},
      {100, 0, 100, 360}, {50, 0, 100, 180},
      {1, 0, 3, 120},     {1, 0, 7, 51},
      {33, 0, 100, 118},  {150, 100, 200, 180},
      {-5, 0, 100, 0},    {250, 0, 100, 360},
      {5, 10, 10, 0},     {5, 20, 10, 0},
      {1, 0, 1000000, 0}, {2147483647, -2147483647 - 1, 2147483647, 360},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RingSweepDegrees(c.value, c.minimum, c.maximum), c.degrees)
        << c.value << " in " << c.minimum << ".." << c.maximum;
  }
}

struct PanCase {
  const char* what;
  Edges source;
  PixelPoint last;
  PixelPoint now;
  Edges expected;
};

// The source moves opposite to the mouse: mouse x 50 -> 30 moves the source left from 0 to 20. The
// source's left is held in 0..300 (400 - 100) and its top in 0..220 (300 - 80), keeping the
// window's size. For example, "far right" would put left at 100 - 5000 and is held at 0.
TEST(PanSource, FollowsTheMouseAndStaysOnThePicture) {
  // A 400 x 300 picture seen through a 100 x 80 button.
  const PanCase cases[] = {
      {"mouse left shows more of the right", {0, 0, 100, 80}, {50, 40}, {30, 40}, {20, 0, 120, 80}},
      {"mouse up shows more of the bottom", {0, 0, 100, 80}, {50, 40}, {50, 10}, {0, 30, 100, 110}},
      {"mouse right shows more of the left", {100, 0, 200, 80}, {10, 40}, {40, 40}, {70, 0, 170, 80}},
      {"far right stops at the left edge", {100, 50, 200, 130}, {0, 0}, {5000, 0}, {0, 50, 100, 130}},
      {"far down stops at the top edge", {100, 50, 200, 130}, {0, 0}, {0, 5000}, {100, 0, 200, 80}},
      {"far left stops at the right edge", {250, 0, 350, 80}, {5000, 0}, {0, 0}, {300, 0, 400, 80}},
      {"far up stops at the bottom edge", {0, 200, 100, 280}, {0, 5000}, {0, 0}, {0, 220, 100, 300}},
      {"already at the left edge", {0, 0, 100, 80}, {0, 0}, {60, 0}, {0, 0, 100, 80}},
      {"already at the right edge", {300, 0, 400, 80}, {60, 0}, {0, 0}, {300, 0, 400, 80}},
      {"diagonal", {100, 100, 200, 180}, {50, 50}, {60, 40}, {90, 110, 190, 190}},
      {"no move", {100, 100, 200, 180}, {50, 50}, {50, 50}, {100, 100, 200, 180}},
  };
  for (const auto& c : cases) {
    // 400 and 300 are the picture's width and height, which bound the source window.
    EXPECT_EQ(PanSource(c.source, c.last, c.now, 400, 300), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavlin::ui
