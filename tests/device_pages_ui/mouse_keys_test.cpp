// The mouse's keys through the real main window over the simulated mouse: a key chosen on the mouse's
// picture is shown on the key page; what the user assigns there reaches the profile, the key's label and,
// with the write button, the mouse's key table.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QComboBox>

#include "files/storage.h"
#include "macros/key_function_tables.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "profiles/profile_records.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::devices {
namespace {

constexpr std::size_t kRightButtonKey = 1;
constexpr std::array<uint8_t, 3> kRightButton = {0x10, 0x02, 0x00};
constexpr std::array<uint8_t, 3> kMiddleButton = {0x10, 0x04, 0x00};
constexpr int kMiddleRow = 1;  // of the mouse-button combo

class MouseKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    mouse = dynamic_cast<MouseDriver*>(&page->Driver());
    ASSERT_NE(mouse, nullptr);
    keys = page->KeySetPage();
    ASSERT_NE(keys, nullptr);
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  void Pick(const char* combo, int row) { ui::SetCurSel(Control(combo), row, true); }
  void PickFunction(macros::KeyFunction function) {
    auto* combo = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
    ASSERT_NE(combo, nullptr);
    const int row = combo->findData(QString::number(static_cast<int>(function)));
    ASSERT_GE(row, 0);
    Pick("keyset_function_combo", row);
  }

  // The key's three bytes in the mouse's key table.
  std::array<uint8_t, 3> TableEntry(std::size_t key) {
    const auto& positions = mouse->keyPositions();
    if (key >= positions.size() || !positions[key]) return {0xFF, 0xFF, 0xFF};
    const auto bytes = window.Mouse().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
    return {bytes[0], bytes[1], bytes[2]};
  }
  bool WaitForEntry(std::size_t key, const std::array<uint8_t, 3>& entry) {
    return QTest::qWaitFor([&] { return TableEntry(key) == entry; }, MouseWindow::kWaitMs);
  }
  int ProfileAssignment(std::size_t key) {
    auto* strip = page->ProfileStrip();
    const Json::Value device = profiles::ReadJson(strip->ProfilePathAt(strip->GetSelectedIndex()))["Device"][0];
    return device["KeyList"][static_cast<Json::ArrayIndex>(key)]["Assignment"].asInt();
  }
  QString KeyLabel(std::size_t key) const {
    const auto& buttons = page->KeyButtons();
    return key < buttons.size() && buttons[key] ? buttons[key]->text() : QStringLiteral("<no button>");
  }
  QString MouseButtonRowText(int row) {
    auto* combo = qobject_cast<QComboBox*>(Control("keyset_mousekey_combo"));
    return combo ? combo->itemText(row) : QString();
  }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  MouseDriver* mouse = nullptr;
  macros::CKeySetControlUI* keys = nullptr;
};

TEST_F(MouseKeys, AKeyAssignedOnTheKeyPageReachesTheMouseTheProfileAndItsLabel) {
  Click("key_Op_tab");
  EXPECT_FALSE(ui::IsVisible(Control("keyset_layout")));  // no key chosen yet
  ASSERT_EQ(TableEntry(kRightButtonKey), kRightButton);
  const QString rightLabel = KeyLabel(kRightButtonKey);
  EXPECT_EQ(rightLabel, MouseButtonRowText(2));

  Click("key_1");
  EXPECT_TRUE(ui::IsVisible(Control("keyset_layout")));
  // The page names the key being set; the key's tooltip tells its name and what it does.
  EXPECT_EQ(ui::Text(Control("keyset_key_name")), QStringLiteral("Right button"));
  EXPECT_EQ(Control("key_1")->toolTip(), QStringLiteral("Right button: ") + rightLabel);
  EXPECT_EQ(keys->Current().Triple(), profiles::PackAssignment(0x10, 0x02, 0x00));
  EXPECT_EQ(keys->Default().Triple(), profiles::PackAssignment(0x10, 0x02, 0x00));

  PickFunction(macros::KeyFunction::kMouseButton);
  Pick("keyset_mousekey_combo", kMiddleRow);
  EXPECT_EQ(ProfileAssignment(kRightButtonKey), static_cast<int>(profiles::PackAssignment(0x10, 0x02, 0x00)))
      << "a choice is kept once it is applied";
  Click("key_butt_keysave");
  // Kept in the profile and shown on the key once applied; the mouse gets it with the write.
  EXPECT_EQ(ProfileAssignment(kRightButtonKey), static_cast<int>(profiles::PackAssignment(0x10, 0x04, 0x00)));
  EXPECT_EQ(KeyLabel(kRightButtonKey), MouseButtonRowText(kMiddleRow));
  EXPECT_EQ(TableEntry(kRightButtonKey), kRightButton);

  Click("key_butt_prosave");
  ASSERT_TRUE(WaitForEntry(kRightButtonKey, kMiddleButton));
  EXPECT_EQ(TableEntry(0), (std::array<uint8_t, 3>{0x10, 0x01, 0x00}));  // the other keys as they were
  EXPECT_EQ(TableEntry(2), kMiddleButton);
  EXPECT_EQ(ProfileAssignment(kRightButtonKey), static_cast<int>(profiles::PackAssignment(0x10, 0x04, 0x00)));

  // Restore default, keep it, write it: the key is the right button again everywhere.
  Click("key_butt_keydefalut");
  Click("key_butt_keysave");
  EXPECT_EQ(KeyLabel(kRightButtonKey), rightLabel);
  Click("key_butt_prosave");
  ASSERT_TRUE(WaitForEntry(kRightButtonKey, kRightButton));
  EXPECT_EQ(ProfileAssignment(kRightButtonKey), static_cast<int>(profiles::PackAssignment(0x10, 0x02, 0x00)));
}

TEST_F(MouseKeys, ADpiActionIsLabelledAndAResetBringsTheDefaultsBackAndHidesTheKeyPage) {
  Click("key_Op_tab");
  Click("key_1");
  PickFunction(macros::KeyFunction::kDpiAction);
  Pick("keyset_mousedpi_combo", 2);  // cycle
  Click("key_butt_keysave");
  auto* combo = qobject_cast<QComboBox*>(Control("keyset_mousedpi_combo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(KeyLabel(kRightButtonKey), combo->itemText(2));
  Click("key_butt_prosave");
  ASSERT_TRUE(WaitForEntry(kRightButtonKey, {0x13, 0x03, 0x00}));

  page->ResetToDefaults();  // the main window's reset, once the user has confirmed it
  EXPECT_FALSE(ui::IsVisible(Control("keyset_layout")));
  EXPECT_EQ(KeyLabel(kRightButtonKey), MouseButtonRowText(2));
  EXPECT_EQ(ProfileAssignment(kRightButtonKey), static_cast<int>(profiles::PackAssignment(0x10, 0x02, 0x00)));
}

}  // namespace
}  // namespace tavlin::devices
