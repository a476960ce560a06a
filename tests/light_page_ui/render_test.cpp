// The light page drawn with the shipped skin, one picture per light style, saved beside the
// test binaries for a look (light_page_<style>.png).
#include <QDir>
#include <QImage>

#include "light_page_fixture.h"

namespace tavlin::lighting::testing {
namespace {

struct RenderCase {
  int style;
  int variant;
  uint32_t word0, word1;
};

class RenderedPage : public LightPage, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RenderedPage, PreviewShowsTheColourAndThePictureIsSaved) {
  const RenderCase& c = GetParam();
  Build(c.style, ShippedEffects(c.variant));
  page->SetSameModeOffered(true);
  page->Show(c.word0, c.word1, 0);
  window->setStyleSheet(QStringLiteral("background: #111419;"));
  window->resize(900, 640);
  window->show();
  const QImage picture = window->grab().toImage();
  ASSERT_FALSE(picture.isNull());

  QWidget* preview = Control("deng_colordp_btn");
  const QPoint centre = preview->mapTo(window.get(), preview->rect().center());
  const QColor shown = picture.pixelColor(centre * picture.devicePixelRatio());
  const QColor expected((c.word1 >> 8) & 0xFF, (c.word1 >> 16) & 0xFF, (c.word1 >> 24) & 0xFF);
  // Effects without a single colour fade the colour area.
  if (Control("deng_color_layout")->isEnabled())
    EXPECT_EQ(shown.name(), expected.name());
  else
    EXPECT_LT(shown.value(), expected.value());
  const QString file =
      QDir(QStringLiteral(TAVLIN_BINARY_DIR)).filePath(QStringLiteral("light_page_%1.png").arg(c.style));
  EXPECT_TRUE(picture.save(file));
}

INSTANTIATE_TEST_SUITE_P(Styles, RenderedPage,
                         ::testing::Values(RenderCase{1, 0, Word0(17, 3, 2, 1), Word1(0, 57, 230, 196)},
                                           RenderCase{2, 1, Word0(2, 4, 3, 0), Word1(0, 255, 45, 60)},
                                           RenderCase{3, 2, Word0(3, 3, 4, 1), Word1(0, 37, 166, 255)},
                                           RenderCase{7, 3, Word0(7, 2, 2, 0), Word1(1, 122, 61, 255)}));

}  // namespace
}  // namespace tavlin::lighting::testing
