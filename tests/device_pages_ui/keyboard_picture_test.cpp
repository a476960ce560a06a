// The keyboard's page as the user sees it: the picture is a keyboard, every key of the board at its
// own place, and the page with its picture and panels fits the main window at its base size.
#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "product_window.h"
#include "ui/controls/device_key_button.h"
#include "ui/scale.h"

namespace tavlin::devices {
namespace {

constexpr QSize kBaseSize{1000, 640};  // the main window at 1x scale

class KeyboardPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Window().isVisible() && page->isVisible(); },
                                ProductWindow::kWaitMs));
    picture = ui::FindControl(page, QStringLiteral("keyboard_device_key_light"));
    ASSERT_NE(picture, nullptr);
  }
  // The key buttons shown on the picture, by key number.
  std::map<int, const QWidget*> ShownKeys() const {
    std::map<int, const QWidget*> keys;
    for (const auto* button : picture->findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
      const QString name = button->objectName();
      if (button->isVisible() && name.startsWith(QStringLiteral("key_"))) keys[name.mid(4).toInt()] = button;
    }
    return keys;
  }

  ProductWindow window{sim::Product::Keyboard, kKeyboardClass};
  CTessaroUSBDevicePage* page = nullptr;
  QWidget* picture = nullptr;
};

TEST_F(KeyboardPage, ThePictureIsAFullSizeBoardWithEveryKeyInItsOwnPlace) {
  const std::map<int, const QWidget*> keys = ShownKeys();
  ASSERT_EQ(keys.size(), 111u);
  for (const auto& [key, button] : keys) {
    EXPECT_TRUE(picture->rect().contains(button->geometry())) << key;
    for (const auto& [other, otherButton] : keys) {
      if (other != key) {
        EXPECT_FALSE(button->geometry().intersects(otherButton->geometry())) << key << " " << other;
      }
    }
  }
  const auto at = [&keys](int key) { return keys.at(key)->geometry(); };
  // Esc above the grave accent, Tab above Caps Lock above left Shift above left Ctrl.
  EXPECT_LT(at(0).bottom(), at(21).top());
  EXPECT_LT(at(42).bottom(), at(63).top());
  EXPECT_LT(at(63).bottom(), at(84).top());
  EXPECT_LT(at(84).bottom(), at(105).top());
  // Q W E in a row; the space bar is the widest key; the keypad's plus and Enter are two rows high.
  EXPECT_EQ(at(43).top(), at(44).top());
  EXPECT_LT(at(43).right(), at(44).left());
  EXPECT_LT(at(44).right(), at(45).left());
  for (const auto& [key, button] : keys) EXPECT_LE(button->width(), at(108).width()) << key;
  EXPECT_GT(at(119).height(), at(61).height() * 3 / 2);
  EXPECT_GT(at(118).height(), at(99).height() * 3 / 2);
  // The macro keys M1-M5 stand in a column left of the board.
  for (int m = 120; m < 125; ++m) EXPECT_LT(at(m).right(), at(63).left()) << m;
  // Keys no board of the family carries are not shown.
  for (const int absent : {18, 19, 20, 104, 126, 169}) EXPECT_EQ(keys.count(absent), 0u) << absent;
}

TEST_F(KeyboardPage, FitsTheWindowAtItsBaseSize) {
  app::CMainWnd& main = window.Window();
  ASSERT_EQ(main.Dpi(), ui::kBaseScale);
  EXPECT_EQ(main.size(), kBaseSize);
  QWidget* status = main.Find(QStringLiteral("status_bar"));
  ASSERT_NE(status, nullptr);
  const int statusTop = status->mapTo(&main, QPoint(0, 0)).y();
  ASSERT_TRUE(page->ShowFunctionPanel(1));
  QApplication::processEvents();
  for (const char* name : {"keyboard_device_key_light", "LightControlItem", "light_color_layout"}) {
    QWidget* control = ui::FindControl(page, QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
    EXPECT_LE(control->mapTo(&main, QPoint(0, control->height())).y(), statusTop) << name;
  }
}

}  // namespace
}  // namespace tavlin::devices
