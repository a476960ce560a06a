#include "ui/controls/device_key_button.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include "notification_log.h"
#include "qt_test_app.h"
#include "support/image_difference.h"
#include "ui/controls/skin_image.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

using testing::NotificationLog;
using testing::Render;
using tavlin::testing::LargestChannelDifference;

TEST(KeyButton, DoubleClickReportsClickDoubleClickClick) {
  CDeviceKeyButtonUI key;
  key.resize(40, 40);
  key.show();
  NotificationLog log;
  log.Watch(key);

  QTest::mouseClick(&key, Qt::LeftButton);
  QTest::mouseDClick(&key, Qt::LeftButton);
  EXPECT_TRUE(key.isDown());  // held as after a press until the release
  QTest::mouseRelease(&key, Qt::LeftButton);

  EXPECT_EQ(log.Types(), (QStringList{"click", "dbclick", "click"}));
  EXPECT_FALSE(key.isDown());
}

TEST(KeyButton, DisabledKeyReportsNothing) {
  CDeviceKeyButtonUI key;
  key.resize(40, 40);
  key.setEnabled(false);
  key.show();
  NotificationLog log;
  log.Watch(key);
  QTest::mouseDClick(&key, Qt::LeftButton);
  QTest::mouseRelease(&key, Qt::LeftButton);
  EXPECT_TRUE(log.entries.empty());
}

TEST(KeyButton, StartsUnlitBlueAtTwoHundredWithItsMarkerHidden) {
  CDeviceKeyButtonUI key;
  EXPECT_FALSE(key.IsLit());
  EXPECT_EQ(key.KeyColour(), 0x000000FFu);
  EXPECT_EQ(key.KeyBrightness(), 200);
  EXPECT_TRUE(key.IsKeysetImageHidden());
  EXPECT_FALSE(key.IsSelected());
}

TEST(KeyButton, LitColourScalesWithBrightness) {
  struct Case {
    QRgb colour;
    int brightness;
    QRgb shown;
  };
  const Case cases[] = {
      {0x00FF8040, 255, 0xFFFF8040}, {0xFFFF8040, 0, 0xFF000000},   {0x00FF8040, 128, 0xFF804020},
      {0x000000FF, 200, 0xFF0000C8}, {0x00FFFFFF, 300, 0xFFFFFFFF}, {0x00FFFFFF, -4, 0xFF000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LitKeyColour(c.colour, c.brightness), c.shown)
        << std::hex << c.colour << " at " << std::dec << c.brightness;
  }
}

class KeyButtonLook : public ::testing::Test {
 protected:
  void SetUp() override { key.resize(48, 48); }
  QRgb Centre() { return Render(key).pixel(24, 24); }
  QRgb TopRightCorner() { return Render(key).pixel(44, 4); }
  CDeviceKeyButtonUI key;
};

TEST_F(KeyButtonLook, LitKeyShowsItsColourAtItsBrightness) {
  const QRgb unlit = Centre();
  EXPECT_EQ(unlit, palette::kKeyCap);

  key.SetKeyLight(0x00FF0000, 255, true);
  EXPECT_EQ(Centre(), 0xFFFF0000u);
  key.SetKeyLight(0x00FF0000, 100, true);
  EXPECT_EQ(Centre(), LitKeyColour(0x00FF0000, 100));
  key.SetKeyLight(0x0000FF00, 255, false);
  EXPECT_EQ(Centre(), unlit);
}

TEST_F(KeyButtonLook, KeysetMarkerShowsOnlyWhenNotHidden) {
  const QRgb plain = TopRightCorner();
  key.SetKeysetImageHidden(false);
  EXPECT_EQ(TopRightCorner(), palette::kAccent);
  key.SetKeysetImageHidden(true);
  EXPECT_EQ(TopRightCorner(), plain);

  key.SetKeyLight(0x0000FF00, 255, true);
  const QRgb litOnly = TopRightCorner();
  EXPECT_NE(litOnly, palette::kAccent);
  key.SetKeysetImageHidden(false);
  EXPECT_EQ(TopRightCorner(), palette::kAccent);  // drawn over the light
  key.SetKeysetImageHidden(true);
  EXPECT_EQ(TopRightCorner(), litOnly);
}

TEST(KeyButton, LightPictureIsTintedWithTheKeyColour) {
  // A light picture: an opaque white bar across the middle of a transparent square.
  QTemporaryDir folder;
  QImage picture(48, 48, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter(&picture).fillRect(0, 20, 48, 8, Qt::white);
  ASSERT_TRUE(picture.save(QDir(folder.path()).filePath("light.png")));
  SetSkinImageRoot(folder.path());

  CDeviceKeyButtonUI key;
  key.resize(48, 48);
  key.SetAttribute("lightimage", "light.png");
  key.SetKeyLight(0x0000FF00, 255, true);
  const QImage lit = Render(key);
  EXPECT_EQ(lit.pixel(24, 24), 0xFF00FF00u);       // the picture, in the key's colour
  EXPECT_EQ(lit.pixel(24, 10), palette::kKeyCap);  // the key around it
  key.SetKeyLight(0x00FF0000, 128, true);
  EXPECT_EQ(Render(key).pixel(24, 24), 0xFF800000u);  // a new colour tints anew
  key.SetKeyLight(0x0000FF00, 255, false);
  EXPECT_EQ(Render(key).pixel(24, 24), palette::kKeyCap);
  SetSkinImageRoot({});
}

TEST(KeyButton, TakesItsPicturesFromTheLayout) {
  CDeviceKeyButtonUI key;
  EXPECT_TRUE(key.SetAttribute("lightimage", "file='keys/light_a.png'"));
  EXPECT_TRUE(key.SetAttribute("GMNameTextColor", "#FF00FF00"));
  EXPECT_FALSE(key.SetAttribute("text", "A"));
  key.setProperty("keysetimage", "keys/assigned.png");  // as a layout file sets it
  EXPECT_EQ(key.LightImage(), "file='keys/light_a.png'");
  EXPECT_EQ(key.KeysetImage(), "keys/assigned.png");
  EXPECT_EQ(key.GetClass(), "DeviceKeyButton");
}

}  // namespace
}  // namespace tavlin::ui

namespace tavlin::ui {
namespace {

// A small key drawn with `text` and, when given, the short form of its label.
QImage SmallKey(const QString& text, const QString& shortText) {
  CDeviceKeyButtonUI key;
  key.resize(26, 26);
  key.setText(text);
  if (!shortText.isNull()) key.setProperty("shortText", shortText);
  return Render(key);
}

TEST(KeyButton, ALabelTooLongForItsKeyShowsItsShortFormRatherThanADot) {
  const QImage shortForm = SmallKey(QStringLiteral("Dn"), QString());
  const QImage dot = SmallKey(QStringLiteral("Page Down Page Down"), QString());
  ASSERT_NE(shortForm, dot);
  EXPECT_EQ(SmallKey(QStringLiteral("Page Down Page Down"), QStringLiteral("Dn")), shortForm);
  // A label that fits is drawn itself, whatever its short form.
  EXPECT_EQ(SmallKey(QStringLiteral("Dn"), QStringLiteral("x")), shortForm);
}


// The key keeps what it measured and drew for the label and the bare cap between repaints: each
// change to the text, its short form, the size or the mouse's press shows as on a key made afresh.
TEST(KeyButton, ALabelFollowsItsTextItsShortFormAndItsSize) {
  CDeviceKeyButtonUI key;
  key.resize(26, 26);
  key.setText(QStringLiteral("Page Down Page Down"));
  EXPECT_EQ(Render(key), SmallKey(QStringLiteral("Page Down Page Down"), QString()));
  key.setProperty("shortText", QStringLiteral("Dn"));
  EXPECT_EQ(Render(key), SmallKey(QStringLiteral("Page Down Page Down"), QStringLiteral("Dn")));
  key.setProperty("shortText", QStringLiteral("Up"));
  EXPECT_EQ(Render(key), SmallKey(QStringLiteral("Page Down Page Down"), QStringLiteral("Up")));
  key.setText(QStringLiteral("Dn"));
  EXPECT_EQ(Render(key), SmallKey(QStringLiteral("Dn"), QStringLiteral("Up")));

  key.setText(QStringLiteral("Page Down Page Down"));
  key.resize(200, 26);
  CDeviceKeyButtonUI wide;
  wide.resize(200, 26);
  wide.setText(QStringLiteral("Page Down Page Down"));
  EXPECT_EQ(Render(key), Render(wide));
}

TEST(KeyButton, ItsCapShowsThePressAndTheRestAgain) {
  CDeviceKeyButtonUI key;
  key.resize(48, 48);
  const auto centre = [&key] { return Render(key).pixel(24, 24); };
  EXPECT_EQ(centre(), palette::kKeyCap);
  key.setDown(true);
  EXPECT_EQ(centre(), palette::kKeyCapDown);
  key.setDown(false);
  EXPECT_EQ(centre(), palette::kKeyCap);
  key.resize(60, 30);
  EXPECT_EQ(Render(key).pixel(30, 15), palette::kKeyCap);
  EXPECT_EQ(Render(key).size(), QSize(60, 30));
}

// A parent painted in squares of two colours, so that a backdrop taken from the wrong place shows.
class Checkered : public QWidget {
 public:
  Checkered() { resize(120, 90); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int y = 0; y < height(); y += 5)
      for (int x = 0; x < width(); x += 5)
        painter.fillRect(x, y, 5, 5, ((x + y) / 5) % 2 ? QColor(0x30, 0x60, 0x90) : QColor(0xE0, 0xC0, 0x20));
  }
  // The parent's own painting, without its children.
  QPixmap Backdrop() {
    QPixmap picture(size());
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture;
  }
};

TEST(KeyButton, OnABackdropItLooksAsOverItsParentAndPaintsOpaque) {
  Checkered parent;
  auto* key = new CDeviceKeyButtonUI(&parent);
  key->setGeometry(13, 17, 41, 37);
  key->setText(QStringLiteral("Q"));
  key->SetKeyLight(0x0040C0FF, 180, true);
  const QImage overParent = Render(parent);
  // The rounded corners show the parent.
  ASSERT_NE(overParent.pixel(13, 17), palette::kKeyCap);

  key->SetBackdrop(parent.Backdrop());
  EXPECT_TRUE(key->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_LE(LargestChannelDifference(Render(parent), overParent), 1);
  // Moved, it takes the backdrop from its new place.
  key->move(50, 40);
  const QImage moved = Render(parent);
  key->SetBackdrop(QPixmap());
  EXPECT_FALSE(key->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_LE(LargestChannelDifference(moved, Render(parent)), 1);
  EXPECT_GT(LargestChannelDifference(moved, overParent), 1);
}

}  // namespace
}  // namespace tavlin::ui
