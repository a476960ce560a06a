// Recording a macro from the products' own input: the mouse's page in the real main window (offscreen,
// so no window system could give it any input), with a keyboard and the mouse whose event nodes umockdev
// fakes. The macro's event document on disk says what was recorded; a seam in front of the nodes says
// when the keys are taken from the desktop and given back (stop, a node that breaks, the window going).
#include <gtest/gtest.h>
#include <json/json.h>

// umockdev's GLib headers before Qt's, whose "signals" keyword they would trip over.
#include "fake_input_devices.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "files/storage.h"
#include "macros/key_function_tables.h"
#include "macros/macro_list.h"
#include "macros/ui/input_grab.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/macro_control.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "prompt_answers.h"
#include "ui/controls.h"
#include "ui/text_table.h"

namespace tavlin::devices {
namespace {

using input::testing::ButtonReport;
using input::testing::FakeInputDevices;
using input::testing::Join;
using input::testing::KeyReport;
using input::testing::NodeKind;
using input::testing::WatchedNodes;
using macros::InputGrab;

Json::Value Event(int type, int button, const char* action, int delay) {
  Json::Value event;
  event["Type"] = type;
  event["Button"] = button;
  event["Action"] = action;
  event["Delay"] = std::to_string(delay);
  return event;
}

class DeviceRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
    fake.AddProduct(0x320F, 0x505C, {NodeKind::kKeyboard}, &keyboard);
    fake.AddProduct(0x320F, 0x221C, {NodeKind::kPointer}, &mouse);
    page = window.Open();
    ASSERT_NE(page, nullptr);
    window.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window()));
    // The window asks the device list, whose simulated products have no nodes: these stand in.
    InputGrab::SetDeviceNodes([this] { return BothNodes(); }, &watched);
    editor = page->MacroPage();
    ASSERT_NE(editor, nullptr);
    editor->SetPrompts(std::make_unique<Answers>());
    ClickControl(page, QStringLiteral("macro_Op_tab"));
    ClickControl(page, QStringLiteral("macro_btn_name_add"));
    ASSERT_EQ(editor->SelectedMacro(), 0);
  }
  void TearDown() override { InputGrab::SetDeviceNodes({}); }

  std::vector<std::string> BothNodes() const {
    std::vector<std::string> both = keyboard;
    both.insert(both.end(), mouse.begin(), mouse.end());
    return both;
  }
  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Start() {
    ClickControl(page, QStringLiteral("macro_btn_starredio"));
    ASSERT_TRUE(editor->Recording());
    ASSERT_EQ(editor->RecordingInput(), InputGrab::Mode::kDevice);
    QWidget* note = Control("macro_record_focus_note");
    EXPECT_TRUE(ui::IsVisible(note));
    EXPECT_EQ(ui::Text(note), ui::Texts().Translate(QStringLiteral("macro_record_device_note_text")));
  }
  bool WaitForRows(std::size_t rows) {
    return QTest::qWaitFor([&] { return editor->Rows().size() == rows; }, MouseWindow::kWaitMs);
  }
  Json::Value Events() const {
    const macros::MacroList list = macros::MacroList::Load(editor->ProductFolder());
    return profiles::ReadJson(list.EventFilePath(0))["Events"];
  }

  FakeInputDevices fake;
  WatchedNodes watched;
  std::vector<std::string> keyboard, mouse;
  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  macros::CMacroControlUI* editor = nullptr;
};

// Keys with the measured pauses between them (the kernel's times): a held key is one press, its
// repeats nothing; the keyboard is taken from the desktop while recording, the mouse's pointer is not.
TEST_F(DeviceRecording, KeysBecomeTheMacrosEventsWithTheKernelsPausesBetweenThem) {
  fake.Play(keyboard[0], Join({KeyReport(1.0, KEY_A, 0x04, true),
                               {{1.1, EV_KEY, KEY_A, 2}, {1.1, EV_SYN, SYN_REPORT, 0}},
                               KeyReport(1.3, KEY_A, 0x04, false), KeyReport(1.5, KEY_RIGHTCTRL, 0xE4, true),
                               KeyReport(1.6, KEY_RIGHTCTRL, 0xE4, false), KeyReport(1.75, KEY_RIGHT, 0x4F, true),
                               KeyReport(1.8, KEY_RIGHT, 0x4F, false)}));
  Start();
  EXPECT_EQ(watched.Log(), std::vector<std::string>{"grab " + keyboard[0]});
  ASSERT_TRUE(WaitForRows(6)) << editor->Rows().size();
  ClickControl(page, QStringLiteral("macro_btn_stopredio"));
  ASSERT_FALSE(editor->Recording());
  EXPECT_FALSE(ui::IsVisible(Control("macro_record_focus_note")));
  EXPECT_EQ(watched.Log(), (std::vector<std::string>{"grab " + keyboard[0], "release " + keyboard[0],
                                                     "close " + keyboard[0], "close " + mouse[0]}));

  Json::Value expected(Json::arrayValue);
  expected.append(Event(10, 0x04, "down", 300));  // A
  expected.append(Event(10, 0x04, "up", 200));
  expected.append(Event(9, 0x10, "down", 100));  // right Ctrl: its modifier bit
  expected.append(Event(9, 0x10, "up", 150));
  expected.append(Event(10, 0x4F, "down", 50));  // right arrow
  expected.append(Event(10, 0x4F, "up", 0));     // nothing followed it
  EXPECT_EQ(Events(), expected) << Events().toStyledString();
}

// The mouse's buttons with the constant delay; the left button's click is held until its release and
// recorded whole.
TEST_F(DeviceRecording, ButtonsBecomeEventsWithTheConstantDelay) {
  fake.Play(mouse[0], Join({ButtonReport(1.0, BTN_SIDE, true), ButtonReport(1.05, BTN_SIDE, false),
                            ButtonReport(1.2, BTN_RIGHT, true), ButtonReport(1.3, BTN_RIGHT, false),
                            ButtonReport(1.4, BTN_LEFT, true), ButtonReport(1.5, BTN_LEFT, false)}));
  auto* constant = qobject_cast<QAbstractButton*>(Control("macro_check_time"));
  ASSERT_NE(constant, nullptr);
  constant->setChecked(true);
  ui::SetText(Control("macro_fixed_time_edit"), QStringLiteral("40"));
  Start();
  ASSERT_TRUE(WaitForRows(6)) << editor->Rows().size();
  ClickControl(page, QStringLiteral("macro_btn_stopredio"));

  Json::Value expected(Json::arrayValue);
  expected.append(Event(1, 0x08, "down", 0));  // back: the first event has no pause before it to keep
  expected.append(Event(1, 0x08, "up", 40));
  expected.append(Event(1, 0x02, "down", 40));
  expected.append(Event(1, 0x02, "up", 40));
  expected.append(Event(1, 0x01, "down", 40));
  expected.append(Event(1, 0x01, "up", 40));
  EXPECT_EQ(Events(), expected) << Events().toStyledString();
}

// Every way out gives the keyboard back: a node that breaks (unplugged), and the window going away.
TEST_F(DeviceRecording, TheKeyboardIsGivenBackWhenItsNodeBreaksOrTheWindowGoes) {
  watched.BreakOnGrab(keyboard[0]);
  Start();
  // The mouse's node still reads: the recording goes on until the window goes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return watched.Log().size() == 3; }, MouseWindow::kWaitMs));
  EXPECT_EQ(watched.Log(), (std::vector<std::string>{"grab " + keyboard[0], "release " + keyboard[0],
                                                     "close " + keyboard[0]}));
  EXPECT_TRUE(editor->Recording());
  window.Window().hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->Recording(); }, MouseWindow::kWaitMs));
  EXPECT_EQ(watched.Log().back(), "close " + mouse[0]);
  EXPECT_EQ(editor->RecordingInput(), InputGrab::Mode::kNone);
}

// The key page's capture takes the keyboard's own key: F5 pressed on the keyboard becomes the right
// button's assignment, saved to the mouse. The keyboard is given back when the field is left.
TEST_F(DeviceRecording, TheKeyPageCapturesAKeyFromTheKeyboardItself) {
  fake.Play(keyboard[0], Join({KeyReport(1.0, KEY_F5, 0x3E, true), KeyReport(1.1, KEY_F5, 0x3E, false)}));
  ClickControl(page, QStringLiteral("key_Op_tab"));
  ClickControl(page, QStringLiteral("key_1"));  // the right button
  macros::CKeySetControlUI* keys = page->KeySetPage();
  ASSERT_NE(keys, nullptr);
  auto* functions = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
  ASSERT_NE(functions, nullptr);
  ui::SetCurSel(functions,
                functions->findData(QString::number(static_cast<int>(macros::KeyFunction::kKeyboardKey))), true);
  auto* field = qobject_cast<QLineEdit*>(Control("keyset_keyboard_text_edit"));
  ASSERT_NE(field, nullptr);
  field->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return keys->CaptureInput() == InputGrab::Mode::kDevice; }, MouseWindow::kWaitMs));
  // The note under the field says the key comes from the keyboard itself.
  QWidget* note = Control("keyset_capture_note");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(ui::IsVisible(note));
  EXPECT_EQ(ui::Text(note), ui::Texts().Translate(QStringLiteral("keyset_capture_device_note_text")));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return field->text() == ui::Texts().Translate(QStringLiteral("keyboard_key_F5")); }, MouseWindow::kWaitMs));
  ClickControl(page, QStringLiteral("key_butt_prosave"));
  auto* mouseDriver = dynamic_cast<MouseDriver*>(&page->Driver());
  ASSERT_NE(mouseDriver, nullptr);
  ASSERT_TRUE(mouseDriver->keyPositions()[1].has_value());
  const std::size_t at = 3 * *mouseDriver->keyPositions()[1];
  const std::vector<uint8_t> f5{0x20, 0x00, 0x3E};
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Mouse().ReadMemory(sim::Region::KeyTable, at, 3) == f5; },
                              MouseWindow::kWaitMs));
  Control("keyset_function_combo")->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !keys->Capturing(); }, MouseWindow::kWaitMs));
  EXPECT_EQ(keys->CaptureInput(), InputGrab::Mode::kNone);
  EXPECT_FALSE(ui::IsVisible(note));
  const std::vector<std::string> log = watched.Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "grab " + keyboard[0]);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"release " + keyboard[0], "close " + keyboard[0], "close " + mouse[0]}));
}

}  // namespace
}  // namespace tavlin::devices
