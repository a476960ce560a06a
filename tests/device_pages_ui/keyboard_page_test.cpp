// The keyboard's page as the user sees it and uses it: the picture is a keyboard, every key at its own
// place and lit as the keyboard's light under it; a key chosen on the picture and assigned reaches the
// keyboard's key table; in the custom mode a colour given to selected keys reaches its light table; the
// settings tab's flags reach its settings block; and the page fits the main window at its base size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <map>

#include "macros/key_function_tables.h"
#include "macros/ui/key_set_control.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_light_table.h"
#include "products/keyboard/keyboard_settings_block.h"

#include "product_window.h"
#include "support/image_difference.h"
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
    keyboard = dynamic_cast<KeyboardDriver*>(&page->Driver());
    ASSERT_NE(keyboard, nullptr);
  }
  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  void PickRow(const char* combo, const QString& data) {
    auto* box = qobject_cast<QComboBox*>(Control(combo));
    ASSERT_NE(box, nullptr) << combo;
    const int row = box->findData(data);
    ASSERT_GE(row, 0) << combo;
    ui::SetCurSel(box, row, true);
  }
  // The three bytes of key `key` in the keyboard's key table.
  std::vector<uint8_t> KeyEntry(std::size_t key) {
    const auto& positions = keyboard->keyPositions();
    if (key >= positions.size() || !positions[key]) return {};
    return window.Device().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
  }
  // The colour of key `key`'s light in the light table of custom group `group`.
  std::vector<uint8_t> LightTableEntry(std::size_t key, int group = 0) {
    const uint8_t light = keyboard->PageState().keyLightMap[key];
    return window.Device().ReadMemory(sim::Region::LightTables, kLightTableSlotSize * group + 3u * light, 3);
  }
  std::vector<uint8_t> Block() { return window.Device().ReadMemory(sim::Region::Config, 0, kKeyboardBlockSize); }
  static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, ProductWindow::kWaitMs); }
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
  KeyboardDriver* keyboard = nullptr;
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

// Each key paints the case behind it and is opaque, so a light change repaints the key alone; it
// looks as when drawn over the case (to a level of rounding on its smoothed edges).
TEST_F(KeyboardPage, EveryKeyStandsOnTheCaseAsIfDrawnOverIt) {
  const std::map<int, const QWidget*> keys = ShownKeys();
  ASSERT_FALSE(keys.empty());
  for (const auto& [key, button] : keys) EXPECT_TRUE(button->testAttribute(Qt::WA_OpaquePaintEvent)) << key;
  const QImage onBackdrops = picture->grab().toImage();
  for (auto* button : picture->findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly))
    button->SetBackdrop(QPixmap());
  const QImage overCase = picture->grab().toImage();
  for (const auto& [key, button] : keys) {
    const QRect place = button->geometry();
    EXPECT_LE(tavlin::testing::LargestChannelDifference(onBackdrops.copy(place), overCase.copy(place)), 1) << key;
  }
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

TEST_F(KeyboardPage, AFreshKeyboardShowsItsWaveOnTheKeys) {
  // The keyboard's own first profile: the wave, which the page shows and animates on the keys.
  auto* effects = qobject_cast<QComboBox*>(Control("light_combo_modeSelect"));
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->currentData().toString(), QStringLiteral("light_mode_wave_text"));
  const auto* escape = ui::FindControlAs<ui::CDeviceKeyButtonUI>(page, QStringLiteral("key_0"));
  ASSERT_NE(escape, nullptr);
  ASSERT_TRUE(WaitFor([&] { return escape->IsLit() && escape->KeyBrightness() > 0; }));
  EXPECT_EQ(ui::Text(const_cast<ui::CDeviceKeyButtonUI*>(escape)), QStringLiteral("Esc"));
}

TEST_F(KeyboardPage, AKeyChosenOnThePictureAndAssignedReachesTheKeyTable) {
  constexpr std::size_t kCapsLock = 63;
  ASSERT_EQ(KeyEntry(kCapsLock), (std::vector<uint8_t>{0x20, 0x00, 0x39}));
  Click("key_Op_tab");
  Click("key_63");
  EXPECT_EQ(ui::Text(Control("keyset_key_name")), QStringLiteral("Caps Lock"));
  auto* combo = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
  ASSERT_NE(combo, nullptr);
  const int row = combo->findData(QString::number(static_cast<int>(macros::KeyFunction::kMouseButton)));
  ASSERT_GE(row, 0);
  ui::SetCurSel(combo, row, true);
  constexpr int kMiddleButtonRow = 1;
  ui::SetCurSel(Control("keyset_mousekey_combo"), kMiddleButtonRow, true);
  Click("key_butt_prosave");
  // Caps Lock now clicks the middle button; the keys around it are as they were.
  ASSERT_TRUE(WaitFor([&] { return KeyEntry(kCapsLock) == std::vector<uint8_t>{0x10, 0x04, 0x00}; }));
  EXPECT_EQ(KeyEntry(64), (std::vector<uint8_t>{0x20, 0x00, 0x04}));  // A
  EXPECT_EQ(KeyEntry(42), (std::vector<uint8_t>{0x20, 0x00, 0x2B}));  // Tab
}

TEST_F(KeyboardPage, InTheCustomModeAColourGivenToSelectedKeysReachesTheLightTable) {
  PickRow("light_combo_modeSelect", QStringLiteral("light_mode_custom_text"));
  // W, A and D chosen on the picture (one click, two more with the band's selection), then a colour.
  Click("key_44");
  for (const char* key : {"key_64", "key_66"})
    ui::FindControlAs<ui::CDeviceKeyButtonUI>(page, QLatin1String(key))->SetSelected(true);
  ui::SetText(Control("deng_edit_R"), QStringLiteral("250"));
  window.Window().Notifier().Send(QStringLiteral("killfocus"), Control("deng_edit_R"));
  for (const std::size_t key : {44u, 64u, 66u}) {
    ASSERT_TRUE(WaitFor([&] { return LightTableEntry(key).at(0) > 200; })) << key;
  }
  // S was not chosen: it keeps its colour.
  EXPECT_LT(LightTableEntry(65).at(0), 200);
}

TEST_F(KeyboardPage, TheSettingsTabsFlagsReachTheSettingsBlock) {
  ASSERT_TRUE(page->ShowFunctionPanel(4));
  Click("winlockflag_option");
  ASSERT_TRUE(WaitFor([&] { return Block()[keyboard_byte::kWinFlag] == 1; }));
  Click("polling_rate_option_2");
  ASSERT_TRUE(WaitFor([&] { return Block()[keyboard_byte::kPollingRate] == 2; }));
  // The repeat delay is the host's: shown, kept, not sent.
  const std::vector<uint8_t> before = Block();
  Click("repeat_delay_check_2");
  EXPECT_EQ(ui::Text(Control("repeat_delay_time_label1")), QStringLiteral("Repeat after 750ms"));
  EXPECT_EQ(keyboard->keyboardSystem().repeatDelay, 2);
  EXPECT_EQ(Block(), before);
}

}  // namespace
}  // namespace tavlin::devices
