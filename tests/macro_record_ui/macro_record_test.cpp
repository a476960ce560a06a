// Recording from real input: the mouse's page in the real main window on a private X server, with
// keystrokes and clicks sent through the XTest extension by a second X client. The macro's event
// document on disk says what was recorded; the second client says whether the program holds the
// keyboard and the pointer (it cannot grab them, its window gets nothing) and when it gives them back.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "app/sleep_watcher.h"
#include "files/storage.h"
#include "macro_row_menu.h"
#include "macros/key_function_tables.h"
#include "macros/macro_list.h"
#include "macros/ui/input_grab.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/macro_event_list.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "prompt_answers.h"
#include "ui/message_box.h"
#include "ui/text_table.h"
#include "x_client.h"

namespace tavlin::devices {
namespace {

using namespace std::chrono_literals;
using macros::InputGrab;

// evdev codes of the keys pressed and X button numbers.
constexpr unsigned kA = 30, kB = 48, kC = 46, kD = 32, kRightCtrl = 97, kRightArrow = 106, kCapsLock = 58;
constexpr unsigned kEscape = 1, kF5 = 63;
constexpr unsigned kLeft = 1, kRight = 3, kBack = 8, kForward = 9;
// Where the second client's window lies, clear of the program's window.
constexpr int kOtherX = 2400, kOtherY = 1450, kOtherSize = 100;

Json::Value Event(int type, int button, const char* action, int delay) {
  Json::Value event;
  event["Type"] = type;
  event["Button"] = button;
  event["Action"] = action;
  event["Delay"] = std::to_string(delay);
  return event;
}

class LiveRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Open()) << "no XTest on the private X server";
    page = window.Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Window().window()));
    editor = page->MacroPage();
    ASSERT_NE(editor, nullptr);
    auto owned = std::make_unique<Answers>();
    answers = owned.get();
    editor->SetPrompts(std::move(owned));
    Click("macro_Op_tab");
    Click("macro_btn_name_add");
    ASSERT_EQ(editor->SelectedMacro(), 0);
  }
  void TearDown() override {
    if (editor && editor->Recording()) StopByClick();
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  macros::CMacroEventListUI* Rows() const {
    return qobject_cast<macros::CMacroEventListUI*>(Control("macro_action_list"));
  }

  void StartFromButton() {
    Click("macro_btn_starredio");
    ASSERT_TRUE(editor->Recording());
    ASSERT_EQ(editor->RecordingInput(), InputGrab::Mode::kGrab);
    EXPECT_TRUE(ui::IsVisible(Control("macro_btn_stopredio")));
    EXPECT_FALSE(ui::IsVisible(Control("macro_btn_starredio")));
    // The note says the window system's grab takes the input.
    EXPECT_TRUE(ui::IsVisible(Control("macro_record_focus_note")));
    EXPECT_EQ(ui::Text(Control("macro_record_focus_note")),
              ui::Texts().Translate(QStringLiteral("macro_record_grab_note_text")));
    EXPECT_FALSE(Control("macro_name_tab")->isEnabled());
  }
  // The user clicks "stop" with the real mouse.
  void StopByClick() {
    QWidget* stop = Control("macro_btn_stopredio");
    const QPoint centre = stop->mapToGlobal(stop->rect().center());
    x.MoveTo(centre.x(), centre.y());
    x.Click(kLeft);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->Recording(); }, MouseWindow::kWaitMs));
    EXPECT_TRUE(ui::IsVisible(Control("macro_btn_starredio")));
  }
  bool WaitForRows(std::size_t rows) {
    return QTest::qWaitFor([&] { return editor->Rows().size() == rows; }, MouseWindow::kWaitMs);
  }
  // The user double-clicks row `row` and chooses a recording in the menu; the menu closes.
  void RecordFromRowMenu(int row, const char* item) {
    ChooseFromRowMenu(editor, Rows(), row, item);
    if (QMenu* menu = editor->RowMenu()) menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Recording(); }, MouseWindow::kWaitMs));
    ASSERT_EQ(editor->RecordingInput(), InputGrab::Mode::kGrab);
  }

  // The user moves the real pointer onto a control and clicks it.
  void ClickWithPointer(const char* name) {
    QWidget* control = Control(name);
    ASSERT_NE(control, nullptr) << name;
    const QPoint centre = control->mapToGlobal(control->rect().center());
    x.MoveTo(centre.x(), centre.y());
    x.Click(kLeft);
  }
  // The user gives `key` the function "Keyboard key" and puts the focus in its capture field, which
  // takes the keyboard.
  void StartKeyCapture(const char* key, macros::CKeySetControlUI*& keys, QLineEdit*& field) {
    Click("key_Op_tab");
    Click(key);
    keys = page->KeySetPage();
    ASSERT_NE(keys, nullptr);
    auto* functions = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
    ASSERT_NE(functions, nullptr);
    ui::SetCurSel(functions,
                  functions->findData(QString::number(static_cast<int>(macros::KeyFunction::kKeyboardKey))),
                  true);
    field = qobject_cast<QLineEdit*>(Control("keyset_keyboard_text_edit"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->CaptureInput() == InputGrab::Mode::kGrab; }, 10000));
    // The note under the field says the window has taken the keyboard.
    EXPECT_TRUE(ui::IsVisible(Control("keyset_capture_note")));
    EXPECT_EQ(ui::Text(Control("keyset_capture_note")),
              ui::Texts().Translate(QStringLiteral("keyset_capture_grab_note_text")));
  }
  // The program's window gets the focus, as a window manager would give it.
  void ActivateWindow() {
    x.FocusWindow(window.Window().winId());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window()));
  }

  Json::Value Events() const { return EventsIn(editor->ProductFolder()); }
  static Json::Value EventsIn(const std::filesystem::path& folder) {
    const macros::MacroList list = macros::MacroList::Load(folder);
    return profiles::ReadJson(list.EventFilePath(0))["Events"];
  }
  static int Delay(const Json::Value& event) { return std::stoi(event["Delay"].asString()); }

  testing::XClient x;
  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  macros::CMacroControlUI* editor = nullptr;
  Answers* answers = nullptr;
};

// Keys (an extended one and a modifier among them) and the five buttons, in the order made, each with
// the pause after it; a held key is one press; the click on "stop" leaves no trace.
TEST_F(LiveRecording, KeysAndButtonsBecomeTheMacrosEventsWithThePausesBetweenThem) {
  StartFromButton();
  x.Key(kA, true);
  x.Key(kA, true);        // the key repeats while held
  x.Key(kA, false, 300);  // released 300 ms later, by the server's clock
  x.Tap(kRightCtrl);
  x.Tap(kRightArrow);
  x.Click(kBack);
  x.Click(kForward);
  x.Click(kRight);
  ASSERT_TRUE(WaitForRows(12)) << editor->Rows().size();
  StopByClick();

  const Json::Value events = Events();
  ASSERT_EQ(events.size(), 12u) << events.toStyledString();
  const struct {
    int type;
    int button;
    const char* action;
  } expected[] = {
      {10, 0x04, "down"}, {10, 0x04, "up"},  // A
      {9, 0x10, "down"},  {9, 0x10, "up"},   // right Ctrl: the modifier bit
      {10, 0x4F, "down"}, {10, 0x4F, "up"},  // right arrow
      {1, 0x08, "down"},  {1, 0x08, "up"},   // back
      {1, 0x10, "down"},  {1, 0x10, "up"},   // forward
      {1, 0x02, "down"},  {1, 0x02, "up"},   // right
  };
  for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type) << i;
    EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button) << i;
    EXPECT_EQ(events[i]["Action"].asString(), expected[i].action) << i;
  }
  EXPECT_GE(Delay(events[0]), 300);
  EXPECT_LT(Delay(events[0]), 30000);
  EXPECT_EQ(Delay(events[11]), 0);  // nothing followed the last event
}

// The constant delay, then recording before, after and over a row with no delays, each chosen in the
// row menu.
TEST_F(LiveRecording, ConstantDelaysAndEventsRecordedBeforeAfterAndOverARow) {
  auto* constant = qobject_cast<QAbstractButton*>(Control("macro_check_time"));
  ASSERT_NE(constant, nullptr);
  constant->setChecked(true);
  ui::SetText(Control("macro_fixed_time_edit"), QStringLiteral("25"));
  StartFromButton();
  x.Tap(kA);
  x.Key(kB, true, 200);  // the pause is not what is kept
  x.Key(kB, false);
  ASSERT_TRUE(WaitForRows(4));
  StopByClick();
  constant->setChecked(false);
  Json::Value expected(Json::arrayValue);
  for (const Json::Value& event : {Event(10, 0x04, "down", 0), Event(10, 0x04, "up", 25),
                                   Event(10, 0x05, "down", 25), Event(10, 0x05, "up", 25)})
    expected.append(event);
  EXPECT_EQ(Events(), expected);

  // Before B's press: the new events keep their order and B stays selected.
  RecordFromRowMenu(2, "redio_previous_ignore_time");
  x.Tap(kC);
  ASSERT_TRUE(WaitForRows(6));
  EXPECT_EQ(Rows()->currentRow(), 4);
  StopByClick();
  // After A's press.
  RecordFromRowMenu(0, "redio_later_ignore_time");
  x.Tap(kD);
  ASSERT_TRUE(WaitForRows(8));
  EXPECT_EQ(Rows()->currentRow(), 2);
  StopByClick();
  // Over B's release: the last event made replaces it and its delay stays.
  RecordFromRowMenu(7, "macro_action_edit");
  x.Click(kBack);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Rows().events()[7].button == 0x08 &&
                                            !editor->Rows().events()[7].down; },
                              MouseWindow::kWaitMs));
  StopByClick();

  expected = Json::Value(Json::arrayValue);
  for (const Json::Value& event :
       {Event(10, 0x04, "down", 0), Event(10, 0x07, "down", 0), Event(10, 0x07, "up", 0),
        Event(10, 0x04, "up", 0), Event(10, 0x06, "down", 0), Event(10, 0x06, "up", 0),
        Event(10, 0x05, "down", 25), Event(1, 0x08, "up", 25)})
    expected.append(event);
  EXPECT_EQ(Events(), expected) << Events().toStyledString();
}

// While recording no other program gets the keys or clicks, Caps Lock still toggles; the input comes
// back on stop, after a recording that replaced another, when the page is left and at shutdown.
TEST_F(LiveRecording, OtherProgramsGetNoInputWhileRecordingAndGetItBackAfterwards) {
  x.ShowWindowAt(kOtherX, kOtherY, kOtherSize);
  ASSERT_TRUE(x.CanGrabKeyboard());
  StartFromButton();
  EXPECT_FALSE(x.CanGrabKeyboard());
  EXPECT_FALSE(x.CanGrabPointer());
  x.Tap(kA);
  x.MoveTo(kOtherX + kOtherSize / 2, kOtherY + kOtherSize / 2);
  x.Click(kRight);
  ASSERT_TRUE(WaitForRows(4));
  EXPECT_FALSE(x.WindowGetsKeyPress(0ms));
  EXPECT_FALSE(x.WindowGetsButtonPress(0ms));
  const bool capsBefore = x.CapsLocked();
  x.Tap(kCapsLock);
  ASSERT_TRUE(WaitForRows(6));
  EXPECT_NE(x.CapsLocked(), capsBefore);  // the desktop's Caps Lock toggled
  x.Tap(kCapsLock);
  ASSERT_TRUE(WaitForRows(8));
  EXPECT_EQ(x.CapsLocked(), capsBefore);
  const macros::MacroEvent caps = editor->Rows().events()[4];
  EXPECT_EQ(caps.type, 10);
  EXPECT_EQ(caps.button, 0x39);
  EXPECT_TRUE(caps.down);
  StopByClick();
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
  x.DropWindowEvents();
  x.Tap(kA);
  EXPECT_TRUE(x.WindowGetsKeyPress(10s));
  x.MoveTo(kOtherX + kOtherSize / 2, kOtherY + kOtherSize / 2);
  x.Click(kRight);
  EXPECT_TRUE(x.WindowGetsButtonPress(10s));
  EXPECT_EQ(Events().size(), 8u);

  // A new recording (after the first row) takes over from the running one (at the end); stopping it
  // leaves no grab behind.
  StartFromButton();
  Rows()->setCurrentIndex(RowIndex(Rows(), 0));
  editor->ChooseMenuItem(QStringLiteral("redio_later_ignore_time"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->RecordingPlacement() == macros::Placement::kAfter; },
                              MouseWindow::kWaitMs));
  EXPECT_FALSE(x.CanGrabKeyboard());
  x.Tap(kD);
  ASSERT_TRUE(WaitForRows(10));
  EXPECT_EQ(editor->Rows().events()[1], (macros::MacroEvent{10, 0x07, true, 0}));
  EXPECT_FALSE(x.CanGrabKeyboard());
  StopByClick();
  EXPECT_TRUE(x.CanGrabKeyboard());

  // Leaving the page ends the recording.
  StartFromButton();
  Click("key_Op_tab");
  EXPECT_FALSE(editor->Recording());
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
  Click("macro_Op_tab");

  // Shutdown ends it too, and what was recorded is saved.
  StartFromButton();
  x.Tap(kB);
  ASSERT_TRUE(WaitForRows(12));
  const std::filesystem::path folder = editor->ProductFolder();
  window.Window().Shutdown();
  editor = nullptr;  // the pages are gone
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
  EXPECT_EQ(EventsIn(folder).size(), 12u);
}

// While another program holds the keyboard no recording starts (it would receive nothing): the user is
// told, and the page stays as it was.
TEST_F(LiveRecording, NoRecordingStartsWhileAnotherProgramHoldsTheKeyboard) {
  ASSERT_TRUE(x.HoldKeyboard());
  Click("macro_btn_starredio");
  EXPECT_FALSE(editor->Recording());
  EXPECT_EQ(answers->told, std::vector<QString>{QStringLiteral("message_text_34")});
  EXPECT_TRUE(ui::IsVisible(Control("macro_btn_starredio")));
  EXPECT_FALSE(ui::IsVisible(Control("macro_btn_stopredio")));
  EXPECT_TRUE(Control("macro_name_tab")->isEnabled());
  x.ReleaseKeyboard();
  StartFromButton();
  x.Tap(kA);
  ASSERT_TRUE(WaitForRows(2));
}

// The key page's capture field takes the keyboard while it has focus (the pointer stays free) and
// names the keys pressed; leaving the field gives the keyboard back.
TEST_F(LiveRecording, TheKeyFieldTakesTheKeyboardWhileItHasFocus) {
  window.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window.Window()));
  macros::CKeySetControlUI* keys = nullptr;
  QLineEdit* field = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartKeyCapture("key_1", keys, field));
  EXPECT_FALSE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
  x.Tap(kRightArrow);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return field->text() == ui::Texts().Translate(QStringLiteral("keyboard_key_Right")); }, 10000));
  Control("keyset_function_combo")->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !keys->Capturing(); }, 10000));
  EXPECT_TRUE(x.CanGrabKeyboard());
}

// A message box that opens while a macro is recorded gets the keyboard and the pointer: the recording
// ends first (what was recorded is kept), another program could take the input again, and the Escape
// that closes the box reaches it and is not recorded.
TEST_F(LiveRecording, AMessageBoxDuringRecordingEndsItAndGetsTheKeys) {
  StartFromButton();
  x.Tap(kA);
  ASSERT_TRUE(WaitForRows(2));
  bool recordingWhileShown = true;
  bool grabbedWhileShown = true;
  bool escapeClosedIt = false;
  bool answered = false;
  QTimer::singleShot(0, &window.Window(), [&] {
    // Runs in the box's own loop, once it is shown.
    QTimer::singleShot(0, &window.Window(), [&] {
      recordingWhileShown = editor->Recording();
      grabbedWhileShown = !x.CanGrabKeyboard();
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      x.FocusWindow(box->winId());  // there is no window manager to do it
      if (QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }, 10000)) {
        x.Tap(kEscape);
        escapeClosedIt = QTest::qWaitFor([&] { return !box->isVisible(); }, MouseWindow::kWaitMs);
      }
      if (box->isVisible()) box->close();
    });
    app::ShowMessageBox(&window.Window(), QString(), QStringLiteral("Record open failed!"), 96, false, 0);
    answered = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, MouseWindow::kWaitMs));
  EXPECT_FALSE(recordingWhileShown);
  EXPECT_FALSE(grabbedWhileShown);
  EXPECT_TRUE(escapeClosedIt);
  EXPECT_FALSE(editor->Recording());
  EXPECT_TRUE(ui::IsVisible(Control("macro_btn_starredio")));
  EXPECT_EQ(Events().size(), 2u) << Events().toStyledString();  // A only
}

// Another program taking the activation ends the recording and gets the input; so does a recording
// that receives nothing for the idle limit.
TEST_F(LiveRecording, TheInputComesBackWhenAnotherProgramIsActivatedOrNothingComesForLong) {
  ActivateWindow();
  StartFromButton();
  x.Tap(kA);
  ASSERT_TRUE(WaitForRows(2));
  x.ShowWindowAt(kOtherX, kOtherY, kOtherSize);  // it takes the focus
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->Recording(); }, MouseWindow::kWaitMs));
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
  x.DropWindowEvents();
  x.Tap(kB);
  EXPECT_TRUE(x.WindowGetsKeyPress(10s));
  EXPECT_EQ(Events().size(), 2u);

  InputGrab::SetIdleLimit(300ms);
  ActivateWindow();
  StartFromButton();
  const bool ended = QTest::qWaitFor([&] { return !editor->Recording(); }, MouseWindow::kWaitMs);
  InputGrab::SetIdleLimit(60s);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_TRUE(x.CanGrabPointer());
}

// A press on the window's frame (its title bar, where the close button lies) ends the recording without
// being recorded, so the frame gets the next press.
TEST_F(LiveRecording, APressOnTheWindowFrameEndsTheRecordingUnrecorded) {
  constexpr int kTitleBar = 30;
  QWindow* shown = window.Window().windowHandle();
  ASSERT_NE(shown, nullptr);
  x.FrameWindow(shown->winId(), kTitleBar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown->frameMargins().top() == kTitleBar; }, 10000))
      << shown->frameMargins().top();
  StartFromButton();
  x.Tap(kA);
  ASSERT_TRUE(WaitForRows(2));
  const QRect frame = shown->frameGeometry();
  x.MoveTo(frame.right() - 10, frame.top() + kTitleBar / 2);
  x.Click(kLeft);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->Recording(); }, MouseWindow::kWaitMs));
  EXPECT_TRUE(x.CanGrabPointer());
  EXPECT_TRUE(x.CanGrabKeyboard());
  EXPECT_EQ(Events().size(), 2u) << Events().toStyledString();
}

// One real click on a modifier right after a key was captured counts: F5, a click on "Shift" and a
// click on "write" put Shift+F5 into the mouse's key table.
TEST_F(LiveRecording, AModifierClickedRightAfterACapturedKeyIsWrittenWithIt) {
  ActivateWindow();
  macros::CKeySetControlUI* keys = nullptr;
  QLineEdit* field = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartKeyCapture("key_1", keys, field));  // the right button
  x.Tap(kF5);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return field->text() == ui::Texts().Translate(QStringLiteral("keyboard_key_F5")); }, 10000));
  ClickWithPointer("key_ComBox_check_2");  // Shift
  EXPECT_TRUE(QTest::qWaitFor([&] { return keys->ModifierOption() == 2; }, 10000)) << keys->ModifierOption();
  ClickWithPointer("key_butt_prosave");

  auto* mouse = dynamic_cast<MouseDriver*>(&page->Driver());
  ASSERT_NE(mouse, nullptr);
  ASSERT_TRUE(mouse->keyPositions()[1].has_value());
  const std::size_t at = 3 * *mouse->keyPositions()[1];
  const std::vector<uint8_t> shiftF5{0x20, 0x02, 0x3E};
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.Mouse().ReadMemory(sim::Region::KeyTable, at, 3) == shiftF5; }, MouseWindow::kWaitMs));
  EXPECT_EQ(mouse->keyList()[1].type, 0x20);
  EXPECT_EQ(mouse->keyList()[1].code, 0x02);
  EXPECT_EQ(mouse->keyList()[1].param, 0x3E);
}

// A suspend while recording stops the handling of input until the system resumes: logind's signal
// comes from a stand-in on a private bus.
TEST_F(LiveRecording, NothingIsRecordedWhileTheSystemSleeps) {
  const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
  QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("stand-in-logind"));
  ASSERT_TRUE(logind.isConnected());
  ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
  app::SleepWatcher watcher([&](bool sleeping) { window.Window().OnPrepareForSleep(sleeping); });
  ASSERT_TRUE(watcher.IsWatching());
  const auto prepareForSleep = [&](bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    ASSERT_TRUE(logind.send(signal));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Window().Awake() == !sleeping; }, 10000));
  };

  StartFromButton();
  prepareForSleep(true);
  x.Tap(kA);
  x.Click(kBack);
  StopByClick();  // handled after the keys and clicks before it
  EXPECT_TRUE(editor->Rows().empty());
  prepareForSleep(false);
  StartFromButton();
  x.Tap(kB);
  ASSERT_TRUE(WaitForRows(2));
  StopByClick();
  // The key B, pressed first after the resume; its delay is what the X server measured to its release.
  const Json::Value first = Events()[0];
  EXPECT_EQ(first["Type"].asInt(), 10);
  EXPECT_EQ(first["Button"].asInt(), 0x05);
  EXPECT_EQ(first["Action"].asString(), "down");
  QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-logind"));
}

}  // namespace
}  // namespace tavlin::devices
