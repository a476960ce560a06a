/*
 * Checks the display-scale helpers: the scale a monitor size fits, the set of accepted scales, and
 * the rewriting of style-sheet pixel lengths by scale/96 with rounding.
 */
#include "ui/scale.h"

#include <gtest/gtest.h>

namespace tavlin::ui {
namespace {

TEST(FitScale, LargeMonitorsGet144AndOthers96) {
  struct Case {
    int width, height, scale;
  };
  // Per these cases, 144 needs both sides beyond 1500×960: 1500 wide or 960 high stays at 96,
  // while 1501×961 already gets 144.
  for (const Case& c : {Case{1920, 1080, 144}, Case{1366, 768, 96}, Case{1500, 1080, 96}, Case{1920, 960, 96},
                        Case{1501, 961, 144}, Case{3840, 2160, 144}, Case{0, 0, 96}})
    EXPECT_EQ(FitScale(QSize(c.width, c.height)), c.scale) << c.width << "x" << c.height;
}

TEST(Scale, OnlyTheListedScalesAreAccepted) {
  for (int scale : {48, 72, 96, 120, 144, 168, 192}) EXPECT_TRUE(IsAcceptedScale(scale)) << scale;
  for (int scale : {0, -96, 95, 97, 100, 240}) EXPECT_FALSE(IsAcceptedScale(scale)) << scale;
}

TEST(Scale, StyleSheetLengthsAreScaledAndRounded) {
  // At 144 each length is multiplied by 1.5: 14→21, 1→1.5→2 and 3→4.5→5, so halves round up; at 96
  // lengths and other numbers pass unchanged.
  EXPECT_EQ(ScaleStyleSheet(QStringLiteral("a { font-size: 14px; margin: 1px 3px; }"), 144),
            QStringLiteral("a { font-size: 21px; margin: 2px 5px; }"));
  EXPECT_EQ(ScaleStyleSheet(QStringLiteral("#x { width: 10px; } #y { opacity: 0.5; }"), 96),
            QStringLiteral("#x { width: 10px; } #y { opacity: 0.5; }"));
  EXPECT_EQ(ScaleStyleSheet(QStringLiteral("w: 10px"), 48), QStringLiteral("w: 5px"));
}

}  // namespace
}  // namespace tavlin::ui
