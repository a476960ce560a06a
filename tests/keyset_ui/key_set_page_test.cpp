/*
 * Tests drive a CKeySetControlUI inside a window, sending notifications that pass through the
 * app's route table, as the main window's would. Picking function, combo and field values builds a
 * record that Last() reads back packed. Type is the high byte, then code, then parameter: type
 * 0x30, code 0xE2 and parameter 0 pack as 0x30E200. A record reaches `applied` only through
 * key_butt_keysave or key_butt_prosave. Prosave also bumps `writes`, and key_butt_keycancel
 * returns to the record last set. SetUp gives every test a mouse page whose current and default
 * records are both kBack.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/route_table.h"
#include "macros/native_scan_codes.h"
#include "macros/ui/key_set_control.h"
#include "ui/controls.h"
#include "ui/notifier.h"

namespace tavlin::macros {
namespace {

// The leading 4 is the key index. Records the page builds keep it, as
// ChoosingATableRowAppliesItsRecord checks through keyIndex.
constexpr KeyRecord Rec(uint8_t type, uint8_t code, uint8_t param) { return {4, type, code, param, 0}; }
constexpr KeyRecord kBack = Rec(0x10, 0x08, 0);  // the mouse's back button, its own default
constexpr int kMouse = 2;
constexpr int kKeyboard = 1;

// A key page in a window whose notifications reach the page as the main window routes them.
class KeySetPage : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    auto* box = new QVBoxLayout(window.get());
    page = new CKeySetControlUI(window.get());
    page->setObjectName(QStringLiteral("KeySetControlItem"));
    box->addWidget(page);
    // The first handler collects each record handed on by Apply or Write. The second counts write
    // requests, so tests can tell the two buttons apart.
    page->SetHandlers({[this](const KeyRecord& r) { applied.push_back(r); }, [this] { ++writes; }});
    page->SetDeviceType(kMouse);
    page->SetMacroNames({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
    // A notification reaches the page only when FindRoute maps its type and sender name to
    // kKeySetPage. Every Send in these tests therefore also exercises that routing.
    notifier.SetHandler([this](const ui::Notification& n) {
      const auto route = app::FindRoute(n.type, n.name);
      if (route && route->action == app::RouteAction::kKeySetPage) page->Notify(n);
    });
    notifier.Attach(window.get());
    // Setting records last means the page starts from kBack with no unapplied choice, on tab 0,
    // with Cancel disabled.
    page->SetKeyRecords(kBack, kBack);
  }

  QWidget* Control(const char* name) const { return ui::FindControl(page, QLatin1String(name)); }
  QComboBox* Combo(const char* name) const { return qobject_cast<QComboBox*>(Control(name)); }
  // The user picks item `index` of a combo.
  void Pick(const char* combo, int index) { ui::SetCurSel(Control(combo), index, true); }
  void PickFunction(KeyFunction f) {
    // The function combo keeps each function's number as text in its item data, which is why
    // findData takes QString::number.
    Pick("keyset_function_combo", Combo("keyset_function_combo")->findData(QString::number(int(f))));
  }
  void TypeAndLeave(const char* edit, const QString& text) {
    ui::SetText(Control(edit), text);
    // Fields are read when focus leaves them, so setting the text alone would change nothing.
    notifier.Send(QStringLiteral("killfocus"), Control(edit));
  }
  void Click(const char* button) { notifier.Send(QStringLiteral("click"), Control(button)); }
  // A key pressed in the key field, as X11 and Wayland report it (evdev code + 8).
  void Press(uint32_t evdev) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, evdev + kXkbKeycodeOffset, 0, 0);
    QApplication::sendEvent(Control("keyset_keyboard_text_edit"), &press);
  }
  // The record the page built from the user's choice (applied or not).
  uint32_t Last() const { return page->Current().Triple(); }
  // The tab shows which function's controls are up: 0 for the default, 3 wheel, 4 DPI, 6 keyboard
  // key, 7 media.
  int Tab() const { return ui::CurrentPage(Control("function_switch_tablayout")); }

  std::unique_ptr<QWidget> window;
  CKeySetControlUI* page = nullptr;
  ui::Notifier notifier;
  std::vector<KeyRecord> applied;
  int writes = 0;
};

TEST_F(KeySetPage, ShowsTheKeysDefaultAndTablesInTheirOrder) {
  EXPECT_TRUE(ui::IsVisible(Control("keyset_layout")));
  EXPECT_EQ(Tab(), 0);
  EXPECT_EQ(Combo("keyset_media_combo")->count(), 18);
  EXPECT_EQ(Combo("keyset_media_combo")->itemText(1), QStringLiteral("Play/Pause"));
  EXPECT_EQ(Combo("keyset_mousekey_combo")->itemText(2), QStringLiteral("Right button"));
  EXPECT_FALSE(ui::IsVisible(Control("keyset_empty_hint")));
}

TEST_F(KeySetPage, ChoosingATableRowAppliesItsRecord) {
  PickFunction(KeyFunction::kMedia);
  EXPECT_EQ(Tab(), 7);
  Pick("keyset_media_combo", 7);
  EXPECT_EQ(Last(), 0x30E200u);
  EXPECT_EQ(page->Current().keyIndex, 4);
  EXPECT_TRUE(Control("key_butt_keysave")->isEnabled());
}

// A choice is only shown until Apply or Write hands it on; Cancel drops it.
TEST_F(KeySetPage, AChoiceIsHandedOnOnlyByApplyOrWrite) {
  PickFunction(KeyFunction::kMedia);
  Pick("keyset_media_combo", 7);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(page->HasUnappliedChoice());
  Click("key_butt_keycancel");
  EXPECT_TRUE(applied.empty());
  // Cancel drops the media choice: the record and the tab return to kBack as SetKeyRecords gave
  // it.
  EXPECT_EQ(Last(), kBack.Triple());
  EXPECT_EQ(Tab(), 0);
  PickFunction(KeyFunction::kKeyboardKey);
  EXPECT_TRUE(applied.empty());
  Click("key_butt_keysave");
  ASSERT_EQ(applied.size(), 1u);
  // A keyboard-key function with no key captured packs as type 0x20 with code and parameter 0.
  EXPECT_EQ(applied.back().Triple(), 0x200000u);
  PickFunction(KeyFunction::kMedia);
  Pick("keyset_media_combo", 7);
  Click("key_butt_prosave");
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied.back().Triple(), 0x30E200u);
  // Write hands the choice on like Apply does and also requests one write, so `applied` grows to
  // two while `writes` is 1.
  EXPECT_EQ(writes, 1);
}

TEST_F(KeySetPage, WheelDownWithCountOneIsStoredAsMinusOneAndShownBack) {
  PickFunction(KeyFunction::kMouseWheel);
  Pick("keyset_mousewheel_combo", 1);
  TypeAndLeave("keyset_mousewheel_delay_edit", QStringLiteral("2"));
  TypeAndLeave("keyset_mousewheel_speed_edit", QStringLiteral("5"));
  TypeAndLeave("keyset_mousewheel_num_edit", QStringLiteral("1"));
  // Delay 2 and speed 5 fill the code byte as 0x25. A count of 1 on the down direction is stored
  // as 0xFF, the byte for -1.
  EXPECT_EQ(Last(), 0x1225FFu);
  // Feeding the built record back in checks the reverse path: 0xFF in the parameter shows again as
  // down with count 1.
  page->SetKeyRecords(page->Current(), kBack);
  EXPECT_EQ(Tab(), 3);
  EXPECT_EQ(ui::CurSel(Control("keyset_mousewheel_combo")), 1);
  EXPECT_EQ(ui::Text(Control("keyset_mousewheel_num_edit")), QStringLiteral("1"));
}

TEST_F(KeySetPage, KeyboardKeyWithoutAKeyIsOff) {
  PickFunction(KeyFunction::kKeyboardKey);
  EXPECT_EQ(Tab(), 6);
  EXPECT_EQ(Last(), 0x200000u);
  // -1 means no modifier option is selected.
  EXPECT_EQ(page->ModifierOption(), -1);
  EXPECT_EQ(LabelText(AssignmentLabel(page->Current(), true, 3), {}), QStringLiteral("Off"));
}

TEST_F(KeySetPage, CapturedKeysBuildTheAssignment) {
  PickFunction(KeyFunction::kKeyboardKey);
  notifier.Send(QStringLiteral("setfocus"), Control("keyset_keyboard_text_edit"));
  Press(97);  // right Ctrl: the Ctrl option, the left bit
  EXPECT_EQ(page->ModifierOption(), 1);
  EXPECT_EQ(Last(), 0x200100u);
  Press(30);  // A
  EXPECT_EQ(ui::Text(Control("keyset_keyboard_text_edit")), QStringLiteral("A"));
  EXPECT_EQ(Last(), 0x200104u);
  // The label names the modifier as LCtrl even though right Ctrl was pressed: the option keeps
  // only the left bit.
  EXPECT_EQ(LabelText(AssignmentLabel(page->Current(), true, 3), {}), QStringLiteral("LCtrl+A"));
  notifier.Send(QStringLiteral("killfocus"), Control("keyset_keyboard_text_edit"));
  const size_t before = applied.size();
  // Once killfocus ends capture, a further key press neither changes the record nor hands anything
  // on.
  Press(48);  // B, after capture ended
  EXPECT_EQ(applied.size(), before);
}

TEST_F(KeySetPage, ChoosingAModifierOptionAppliesIt) {
  page->SetKeyRecords(Rec(0x20, 0, 0x06), kBack);  // C
  ui::SetSelected(Control("key_ComBox_check_4"), true);
  // Checking option 4 puts 0x08 in the code byte, while the key C (parameter 0x06) stays.
  EXPECT_EQ(Last(), 0x200806u);
  EXPECT_EQ(page->ModifierOption(), 4);
}

TEST_F(KeySetPage, MacroRepeatShowsItsCountField) {
  PickFunction(KeyFunction::kMacro);
  Pick("keyset_macro_combo", 1);
  EXPECT_EQ(Last(), 0x700100u);
  TypeAndLeave("keyset_macro_cycle_edit", QStringLiteral("12"));
  Pick("keyset_macro_over_combo", 4);
  EXPECT_TRUE(ui::IsVisible(Control("keyset_macro_cycle_layout")));
  // With repeat option 4 the type becomes 0x71 and the low byte carries the typed count, 12 =
  // 0x0C.
  EXPECT_EQ(Last(), 0x71010Cu);
  Pick("keyset_macro_over_combo", 2);
  EXPECT_FALSE(ui::IsVisible(Control("keyset_macro_cycle_layout")));
  // Option 2 returns to type 0x70 and puts 2 in the low byte; the count field is hidden again.
  EXPECT_EQ(Last(), 0x700102u);
}

// A repeat count is one byte: more than it holds is kept as the most it holds, and the field says so.
// Enter in a number field applies it as leaving the field does.
TEST_F(KeySetPage, ARepeatCountAboveAByteIsKeptAsTheLargestAndEnterAppliesNumbers) {
  PickFunction(KeyFunction::kMacro);
  Pick("keyset_macro_combo", 1);
  Pick("keyset_macro_over_combo", 4);
  auto* repeat = qobject_cast<QLineEdit*>(Control("keyset_macro_cycle_edit"));
  ASSERT_NE(repeat, nullptr);
  repeat->setText(QStringLiteral("999"));
  QTest::keyClick(repeat, Qt::Key_Return);
  // 999 is clamped to 255 (0xFF), and the field is rewritten to show the clamped value.
  EXPECT_EQ(Last(), 0x7101FFu);
  EXPECT_EQ(repeat->text(), QStringLiteral("255"));
  TypeAndLeave("keyset_macro_cycle_edit", QStringLiteral("256"));
  EXPECT_EQ(Last(), 0x7101FFu);
  EXPECT_EQ(repeat->text(), QStringLiteral("255"));
  TypeAndLeave("keyset_macro_cycle_edit", QStringLiteral("40"));
  // 40 fits in a byte and goes in unchanged as 0x28.
  EXPECT_EQ(Last(), 0x710128u);

  PickFunction(KeyFunction::kRapidFire);
  auto* interval = qobject_cast<QLineEdit*>(Control("keyset_mousefire_interval_edit"));
  ASSERT_NE(interval, nullptr);
  interval->setText(QStringLiteral("7"));
  QTest::keyClick(interval, Qt::Key_Return);
  // Only the upper bytes are checked: type 0x14 with the interval 7 in the code byte.
  EXPECT_EQ(Last() >> 8, 0x1407u);
}

TEST_F(KeySetPage, RestoreDefaultShowsTheDefaultAndCancelShowsTheCurrentAgain) {
  page->SetKeyRecords(Rec(0x13, 2, 0), kBack);
  EXPECT_EQ(Tab(), 4);
  EXPECT_FALSE(Control("key_butt_keycancel")->isEnabled());
  Click("key_butt_keydefalut");
  EXPECT_EQ(Tab(), 0);
  EXPECT_TRUE(Control("key_butt_keycancel")->isEnabled());
  Click("key_butt_keycancel");
  EXPECT_EQ(Tab(), 4);
  // The DPI record's code 2 is shown as item 1 of the DPI combo.
  EXPECT_EQ(ui::CurSel(Control("keyset_mousedpi_combo")), 1);
  EXPECT_FALSE(Control("key_butt_keycancel")->isEnabled());
  // Restore Default and Cancel only change what is shown; nothing is handed on until the Apply
  // below.
  EXPECT_TRUE(applied.empty());
  Click("key_butt_keydefalut");
  Click("key_butt_keysave");
  EXPECT_EQ(Last(), kBack.Triple());
}

TEST_F(KeySetPage, WriteHandsTheWriteToTheDeviceAndDisablesTheButtons) {
  PickFunction(KeyFunction::kGun);
  Pick("keyset_gunkey_combo", 3);
  // Gun item 3 packs as type 0x72 with code 3, the type the keyboard test below hides.
  EXPECT_EQ(Last(), 0x720300u);
  Click("key_butt_prosave");
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(Control("key_butt_prosave")->isEnabled());
}

TEST_F(KeySetPage, AKeyboardIsOfferedNoDpiAndNoGunAndHidesSuchRecords) {
  page->SetDeviceType(kKeyboard);
  auto* view = qobject_cast<QListView*>(Combo("keyset_function_combo")->view());
  ASSERT_TRUE(view);
  // Rows are hidden rather than removed, so findData still finds functions 4 and 10.
  EXPECT_TRUE(view->isRowHidden(Combo("keyset_function_combo")->findData(QStringLiteral("4"))));
  EXPECT_TRUE(view->isRowHidden(Combo("keyset_function_combo")->findData(QStringLiteral("10"))));
  page->SetKeyRecords(Rec(0x72, 1, 0), Rec(0x20, 0, 0x04));
  // A keyboard's current record of type 0x72 is one it cannot take, so the whole key layout is
  // hidden.
  EXPECT_FALSE(ui::IsVisible(Control("keyset_layout")));
}

TEST_F(KeySetPage, MacroNamesFollowTheList) {
  page->RemoveMacroName(1);
  page->AppendMacroName(QStringLiteral("delta"));
  page->SetMacroName(0, QStringLiteral("first"));
  QComboBox* macros = Combo("keyset_macro_combo");
  ASSERT_EQ(macros->count(), 3);
  EXPECT_EQ(macros->itemText(0), QStringLiteral("first"));
  EXPECT_EQ(macros->itemText(1), QStringLiteral("gamma"));
  EXPECT_EQ(macros->itemText(2), QStringLiteral("delta"));
  // The label resolves a macro's code byte as an index into the given names: code 2 gives "delta".
  EXPECT_EQ(LabelText(AssignmentLabel(Rec(0x70, 2, 0), true, 3), {"first", "gamma", "delta"}), QStringLiteral("delta"));
}

}  // namespace
}  // namespace tavlin::macros
