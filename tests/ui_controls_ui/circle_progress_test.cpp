#include "ui/controls/circle_progress.h"

#include <gtest/gtest.h>

#include "qt_test_app.h"

namespace tavlin::ui {
namespace {

using testing::Render;

constexpr QRgb kBack = 0xFF203040;
constexpr QRgb kFore = 0xFFE05020;

// A 100 x 100 ring: the ring is the band 0..10 pixels in from the edge, sampled at its middle.
class RingProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    ring.resize(100, 100);
    ring.setRange(0, 100);
    ring.SetBkColor(kBack);
    ring.SetForeColor(kFore);
  }

  // The ring's pixel at `degrees` clockwise from the bottom.
  QRgb RingAt(const QImage& image, double degrees) {
    const double radians = degrees * 3.14159265358979 / 180.0;
    const double radius = 45.0;
    const int x = static_cast<int>(50.0 - radius * std::sin(radians));
    const int y = static_cast<int>(50.0 + radius * std::cos(radians));
    return image.pixel(x, y);
  }

  CCircleProgressUI ring;
};

TEST_F(RingProgress, QuarterIsAnArcFromTheBottomClockwise) {
  ring.setValue(25);
  const QImage image = Render(ring);
  EXPECT_EQ(RingAt(image, 10), kFore);          // just past the bottom, towards the left
  EXPECT_EQ(RingAt(image, 45), kFore);          // bottom left
  EXPECT_EQ(RingAt(image, 80), kFore);          // nearly at nine o'clock
  EXPECT_EQ(RingAt(image, 100), kBack);         // past nine o'clock
  EXPECT_EQ(RingAt(image, 180), kBack);         // top
  EXPECT_EQ(RingAt(image, 315), kBack);         // bottom right
  EXPECT_EQ(image.pixel(50, 50), 0xFFFFFFFFu);  // the white disc inside
}

TEST_F(RingProgress, ZeroShowsOnlyTheBackgroundRing) {
  ring.setValue(0);
  const QImage image = Render(ring);
  for (double degrees : {0.0, 5.0, 90.0, 180.0, 270.0, 355.0}) {
    EXPECT_EQ(RingAt(image, degrees), kBack) << degrees;
  }
}

TEST_F(RingProgress, FullIsAClosedRing) {
  ring.setValue(100);
  const QImage image = Render(ring);
  for (double degrees : {0.0, 90.0, 180.0, 270.0, 350.0}) {
    EXPECT_EQ(RingAt(image, degrees), kFore) << degrees;
  }
}

TEST_F(RingProgress, ColoursComeFromTheLayout) {
  CCircleProgressUI fresh;
  EXPECT_TRUE(fresh.SetAttribute("bkcolor", "#FF112233"));
  EXPECT_TRUE(fresh.SetAttribute("ForeColor", "0xFF445566"));
  fresh.setProperty("innercolor", "#1B1E24");
  EXPECT_EQ(fresh.BkColor(), 0xFF112233u);
  EXPECT_EQ(fresh.ForeColor(), 0xFF445566u);
  EXPECT_EQ(fresh.InnerColor(), 0xFF1B1E24u);
  EXPECT_TRUE(fresh.SetAttribute("bkcolor", "not a colour"));
  EXPECT_EQ(fresh.BkColor(), 0xFF112233u);
  // The toolkit's colour setter stores a number; an alpha of 1 makes an 8-digit decimal.
  fresh.setProperty("bkcolor", QVariant::fromValue<quint32>(0x01ABCDEFu));
  EXPECT_EQ(fresh.BkColor(), 0x01ABCDEFu);
  fresh.setProperty("forecolor", QVariant::fromValue<quint32>(0xFF00FF00u));
  EXPECT_EQ(fresh.ForeColor(), 0xFF00FF00u);
}

}  // namespace
}  // namespace tavlin::ui
