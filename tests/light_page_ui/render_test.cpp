// The light page drawn with the shipped skin, one picture per light style, saved beside the
// test binaries for a look (light_page_<style>_<effect>.png).
#include <QDir>
#include <QImage>

#include "light_page_fixture.h"

namespace tavlin::lighting::testing {
namespace {

// One rendering: the light style passed to Build, which shipped effect list to load, and the light
// record to show.
struct RenderCase {
  int style;
  int variant;
  profiles::LightInfoRecord light;
};

class RenderedPage : public LightPage, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RenderedPage, PreviewShowsTheColourAndThePictureIsSaved) {
  const RenderCase& c = GetParam();
  Build(c.style, ShippedEffects(c.variant));
  page->SetSameModeOffered(true);
  page->Show(c.light);
  window->setStyleSheet(QStringLiteral("background: #111419;"));
  window->resize(900, 640);
  window->show();
  // grab renders the window into a pixmap. The preview's centre is mapped into window coordinates
  // and then scaled by devicePixelRatio, because the image is in device pixels.
  const QImage picture = window->grab().toImage();
  ASSERT_FALSE(picture.isNull());

  QWidget* preview = Control("deng_colordp_btn");
  const QPoint centre = preview->mapTo(window.get(), preview->rect().center());
  const QColor shown = picture.pixelColor(centre * picture.devicePixelRatio());
  const QColor expected(c.light.red, c.light.green, c.light.blue);
  // Effects without a single colour fade the colour area; sound effects show their own tab.
  if (!preview->isVisible())
    EXPECT_EQ(ui::CurrentPage(Control("light_color_tablayout")), 1);
  else if (Control("deng_color_layout")->isEnabled())
    EXPECT_EQ(shown.name(), expected.name());
  else
    EXPECT_LT(shown.value(), expected.value());
  // The name includes the record's mode as well as the style, which keeps pictures of the same
  // style apart when their modes differ.
  const QString file = QDir(QStringLiteral(TAVLIN_BINARY_DIR))
                           .filePath(QStringLiteral("light_page_%1_%2.png").arg(c.style).arg(c.light.mode));
  EXPECT_TRUE(picture.save(file));
}

INSTANTIATE_TEST_SUITE_P(Styles, RenderedPage,
                         ::testing::Values(RenderCase{1, 0, Light(17, 3, 2, 1, 0, 57, 230, 196)},
                                           RenderCase{2, 1, Light(2, 4, 3, 0, 0, 255, 45, 60)},
                                           RenderCase{3, 2, Light(3, 3, 4, 1, 0, 37, 166, 255)},
                                           RenderCase{7, 3, Light(7, 2, 2, 0, 1, 122, 61, 255)},
                                           RenderCase{2, 1, Light(11, 4, 0, 0, 0, 255, 194, 26)}));

}  // namespace
}  // namespace tavlin::lighting::testing
