#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "qt_test_app.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"
#include "ui/controls/skin_image.h"

namespace tavlin::ui {
namespace {

using testing::Render;

TEST(ChartView, TakesItsSettingsFromTheLayout) {
  CChartViewUI chart;
  EXPECT_EQ(chart.CurrentView(), CChartViewUI::View::Pie);
  EXPECT_TRUE(chart.ShowsText());
  EXPECT_EQ(chart.FontIndex(), -1);

  chart.setProperty("view", "histpgram");
  chart.setProperty("pillarimagewidth", 12);  // a number, as a layout's int property
  chart.setProperty("showtext", "false");
  chart.setProperty("showhtml", "TRUE");
  chart.SetAttribute("font", "3");  // a Qt property of its own: the toolkit passes it on
  EXPECT_EQ(chart.CurrentView(), CChartViewUI::View::Histogram);
  EXPECT_EQ(chart.PillarImageWidth(), 12);
  EXPECT_FALSE(chart.ShowsText());
  EXPECT_TRUE(chart.ShowsMarkup());
  EXPECT_EQ(chart.FontIndex(), 3);

  chart.setProperty("view", "bars");  // unknown: the view stays
  EXPECT_EQ(chart.CurrentView(), CChartViewUI::View::Histogram);
  chart.setProperty("view", "pie");
  EXPECT_EQ(chart.CurrentView(), CChartViewUI::View::Pie);
}

TEST(ChartView, HistogramDrawsItsShadowAboveTheTextBand) {
  QTemporaryDir folder;
  QImage shadow(10, 10, QImage::Format_RGB32);
  shadow.fill(Qt::green);
  ASSERT_TRUE(shadow.save(QDir(folder.path()).filePath("shadow.png")));
  SetSkinImageRoot(folder.path());

  CChartViewUI chart;
  chart.resize(200, 100);
  chart.SetAttribute("view", "histpgram");
  chart.SetAttribute("shadowimage", "shadow.png");
  chart.SetAttribute("shadowimageheight", "10");
  const QImage image = Render(chart);
  EXPECT_EQ(image.pixel(100, 100 - 25 - 5), 0xFF00FF00u);  // the shadow
  EXPECT_NE(image.pixel(100, 100 - 10), 0xFF00FF00u);      // the text band below it
  EXPECT_EQ(chart.ShadowImage(), "shadow.png");
  SetSkinImageRoot({});
}

TEST(ChartView, ForgetsAShadowItCannotDraw) {
  CChartViewUI chart;
  chart.resize(200, 100);
  chart.SetAttribute("view", "histpgram");
  chart.SetAttribute("shadowimage", "no/such/shadow.png");
  Render(chart);
  EXPECT_TRUE(chart.ShadowImage().isEmpty());

  CChartViewUI pie;  // the pie view does not use the shadow
  pie.resize(200, 100);
  pie.SetAttribute("shadowimage", "no/such/shadow.png");
  Render(pie);
  EXPECT_EQ(pie.ShadowImage(), "no/such/shadow.png");
}

TEST(ChartView, PieSlicesFollowTheValues) {
  CChartViewUI chart;
  chart.resize(200, 200);
  chart.SetAttribute("showtext", "false");
  chart.SetValues({{"a", 3}, {"b", 1}});
  const QImage image = Render(chart);
  // Slices run clockwise from twelve o'clock: three quarters for "a", then "b".
  const QRgb a = image.pixel(140, 140);  // lower right
  const QRgb b = image.pixel(60, 60);    // upper left
  EXPECT_EQ(image.pixel(60, 140), a);    // lower left
  EXPECT_NE(a, b);
}

TEST(AudioRecord, StartsWithARampAndDrawsBarsFromTheBottom) {
  CAudioRecordUI view;
  EXPECT_EQ(view.Levels()[0], 0);
  EXPECT_EQ(view.Levels()[255], 255);
  EXPECT_EQ(view.Levels()[256], 0);

  struct Case {
    int level, height, bar;
  };
  const Case cases[] = {{255, 100, 3}, {8192, 100, 100}, {4096, 64, 32},
                        {0, 100, 0},   {100000, 50, 50}, {-10, 50, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CAudioRecordUI::BarHeight(c.level, c.height), c.bar) << c.level;
  }

  view.resize(20, 64);
  view.setStyleSheet("background: white;");
  view.SetLevel(4, 4096);  // at x 8: 32 pixels high
  const QImage image = Render(view);
  EXPECT_EQ(image.pixel(8, 63), 0xFF000000u);
  EXPECT_EQ(image.pixel(8, 32), 0xFF000000u);
  EXPECT_EQ(image.pixel(8, 31), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(9, 63), 0xFFFFFFFFu);  // one pixel wide, every second pixel
}

}  // namespace
}  // namespace tavlin::ui
