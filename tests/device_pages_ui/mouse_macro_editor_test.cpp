// The macro editor on the mouse's macros tab, through the real main window over the simulated mouse:
// a macro made from the menu and the move buttons, reordered and saved is the event document on disk
// and, once a key runs it, the macro in the mouse's memory; the list's changes reach the key page and
// the keys; files that are no macros are refused with a message and nothing lost.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "files/storage.h"
#include "macro_row_menu.h"
#include "macros/key_function_tables.h"
#include "macros/macro_list.h"
#include "macros/ui/macro_event_model.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "profiles/profile_records.h"
#include "prompt_answers.h"
#include "sim/macro_image_reader.h"
#include "ui/controls/row_list.h"

namespace tavlin::devices {
namespace {

constexpr std::size_t kMacroKey = 1;  // the right button
using Replayed = sim::ReplayedEvent;

class MouseMacroEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    mouse = dynamic_cast<MouseDriver*>(&page->Driver());
    ASSERT_NE(mouse, nullptr);
    editor = page->MacroPage();
    ASSERT_NE(editor, nullptr);
    auto owned = std::make_unique<Answers>();
    answers = owned.get();
    editor->SetPrompts(std::move(owned));
    ASSERT_TRUE(files.isValid());
    Click("macro_Op_tab");
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  void Type(const char* edit, const QString& text) { ui::SetText(Control(edit), text); }
  macros::CMacroEventListUI* Rows() const {
    return qobject_cast<macros::CMacroEventListUI*>(Control("macro_action_list"));
  }
  ui::CRowListUI* Names() const { return qobject_cast<ui::CRowListUI*>(Control("macro_name_list")); }
  // The user picks a row; the list reports it like a click would.
  void PickRow(int row) { Rows()->setCurrentIndex(RowIndex(Rows(), row)); }
  void PickMacro(int row) { Names()->setCurrentRow(row); }
  // The delay row `row` shows.
  QString ShownDelay(int row) const {
    return RowIndex(Rows(), row).data(macros::MacroEventModel::kDelayRole).toString();
  }

  // The user double-clicks event row `row` and chooses `item` in the menu it opens.
  void ChooseFromRowMenu(int row, const char* item) { devices::ChooseFromRowMenu(editor, Rows(), row, item); }

  // The user clicks the delay field of row `row` and types into it; the field stays open.
  QLineEdit* TypeDelayOpen(int row, const QString& delay) {
    macros::CMacroEventListUI* rows = Rows();
    ScrollToRow(rows, row);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->DelayRect(row).center());
    auto* edit = qobject_cast<QLineEdit*>(rows->DelayEditor());
    if (!edit) return nullptr;
    edit->setText(delay);
    return edit;
  }
  // ... and leaves the field.
  void TypeDelay(int row, const QString& delay) {
    QLineEdit* edit = TypeDelayOpen(row, delay);
    ASSERT_NE(edit, nullptr) << "no delay field at row " << row;
    edit->clearFocus();  // the focus leaves it; in a window that is not active no event says so
    if (Rows()->DelayEditor() == edit) {
      QFocusEvent left(QEvent::FocusOut);
      QApplication::sendEvent(edit, &left);
    }
  }

  macros::MacroList List() const { return macros::MacroList::Load(editor->ProductFolder()); }
  Json::Value EventDocument(int macro) const { return profiles::ReadJson(List().EventFilePath(macro)); }

  std::optional<sim::MacroMemory> MacroMemory() {
    return sim::ReadMacroMemory(window.Mouse().ReadMemory(sim::Region::Macros));
  }
  bool WaitForMacro(const std::vector<Replayed>& events) {
    return QTest::qWaitFor(
        [&] {
          const auto memory = MacroMemory();
          return memory && !memory->macros.empty() && memory->macros[0] == events;
        },
        MouseWindow::kWaitMs);
  }
  std::array<uint8_t, 3> TableEntry(std::size_t key) {
    const auto& positions = mouse->keyPositions();
    if (key >= positions.size() || !positions[key]) return {0xFF, 0xFF, 0xFF};
    const auto bytes = window.Mouse().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
    return {bytes[0], bytes[1], bytes[2]};
  }

  // The key page runs macro `macro` on the right button and writes the keys to the mouse.
  void AssignMacroToKey(int macro) {
    Click("key_Op_tab");
    Click("key_1");
    auto* functions = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
    ASSERT_NE(functions, nullptr);
    ui::SetCurSel(functions,
                  functions->findData(QString::number(static_cast<int>(macros::KeyFunction::kMacro))), true);
    ui::SetCurSel(Control("keyset_macro_combo"), macro, true);
    Click("key_butt_prosave");
    Click("macro_Op_tab");
  }

  std::filesystem::path File(const char* name) const {
    return std::filesystem::path(files.filePath(name).toStdString());
  }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  MouseDriver* mouse = nullptr;
  macros::CMacroControlUI* editor = nullptr;
  Answers* answers = nullptr;
  QTemporaryDir files;
};

Json::Value Event(int type, int button, const char* action, const char* delay) {
  Json::Value event;
  event["Type"] = type;
  event["Button"] = button;
  event["Action"] = action;
  event["Delay"] = delay;
  return event;
}

TEST_F(MouseMacroEditor, AMacroBuiltFromTheMenuAndMoveButtonsIsSavedAndReachesTheMouseOnceAKeyRunsIt) {
  EXPECT_FALSE(Control("macro_action_layout")->isEnabled());  // no macro yet
  Type("macro_fixed_time_edit", QStringLiteral("15"));
  Click("macro_btn_name_add");
  ASSERT_EQ(Names()->count(), 1);
  EXPECT_EQ(Names()->item(0)->text(), QStringLiteral("macro_1"));
  EXPECT_TRUE(Control("macro_action_layout")->isEnabled());
  EXPECT_EQ(page->KeySetPage()->MacroCount(), 1);  // the key page offers it at once

  Type("mouse_x_left_edit", QStringLiteral("25"));
  Click("macro_inset_moveleftkey_btn");
  ChooseFromRowMenu(0, "right_click");               // press and release after the move
  Type("mouse_y_down_edit", QStringLiteral("300"));  // more than a move can carry: as far as it goes
  Click("macro_inset_movedownkey_btn");
  ASSERT_EQ(Rows()->count(), 4);
  EXPECT_EQ(Rows()->currentRow(), 3);

  Click("macro_btn_uptop");  // the move down goes first ...
  EXPECT_EQ(Rows()->currentRow(), 0);
  Click("macro_btn_down");  // ... then second
  EXPECT_EQ(Rows()->currentRow(), 1);
  TypeDelay(2, QStringLiteral("250"));
  ChooseFromRowMenu(3, "back_down");
  ASSERT_EQ(Rows()->count(), 5);
  PickRow(4);
  Click("macro_btn_delete");
  Click("macro_btn_save");

  const Json::Value document = EventDocument(0);
  EXPECT_EQ(document["MacroName"].asString(), "macro_1");
  EXPECT_EQ(document["Guid"].asString(), List().entries()[0].id);
  EXPECT_EQ(document["Version"].asInt(), 64);
  Json::Value expected(Json::arrayValue);
  expected.append(Event(4, 25, "down", "15"));
  expected.append(Event(5, 255, "up", "15"));
  expected.append(Event(1, 0x02, "down", "250"));
  expected.append(Event(1, 0x02, "up", "15"));
  EXPECT_EQ(document["Events"], expected) << document.toStyledString();

  // Nothing reaches the mouse until a key runs the macro; then the mouse replays what was saved.
  AssignMacroToKey(0);
  ASSERT_TRUE(WaitForMacro({{15, 4, true, 25}, {15, 5, false, 255}, {250, 1, true, 2}, {15, 1, false, 2}}));
  EXPECT_EQ(TableEntry(kMacroKey)[0], 0x70);
  EXPECT_EQ(TableEntry(kMacroKey)[1], 0x00);

  // An edit of a macro a key runs goes to the mouse with the save.
  PickMacro(0);
  PickRow(0);
  Click("macro_btn_delete");
  EXPECT_TRUE(WaitForMacro({{15, 5, false, 255}, {250, 1, true, 2}, {15, 1, false, 2}}));
}

TEST_F(MouseMacroEditor, CancelDropsTypedDelaysAndMovesAtTheEndsChangeNothing) {
  Click("macro_btn_name_add");
  Click("macro_inset_moveleftkey_btn");
  ChooseFromRowMenu(0, "left_click");
  ASSERT_EQ(Rows()->count(), 3);
  const Json::Value saved = EventDocument(0);
  ASSERT_EQ(saved["Events"].size(), 3u);
  ASSERT_NE(TypeDelayOpen(1, QStringLiteral("999")), nullptr);
  Click("macro_btn_cancel");
  EXPECT_EQ(ShownDelay(1), QStringLiteral("10"));
  EXPECT_EQ(Rows()->DelayEditor(), nullptr);
  EXPECT_EQ(EventDocument(0), saved);

  PickRow(0);
  Click("macro_btn_up");
  Click("macro_btn_uptop");
  PickRow(2);
  Click("macro_btn_down");
  Click("macro_btn_downbottom");
  EXPECT_EQ(EventDocument(0), saved);
  EXPECT_EQ(Rows()->currentRow(), 2);
}

TEST_F(MouseMacroEditor, RenamingAndDeletingKeepTheKeyPageAndTheKeysInStep) {
  for (int i = 0; i < 3; ++i) Click("macro_btn_name_add");
  PickMacro(1);
  Click("macro_inset_moveleftkey_btn");  // macro 1 gets an event file
  const std::filesystem::path secondFile = List().EventFilePath(1);
  ASSERT_TRUE(std::filesystem::exists(secondFile));

  PickMacro(0);
  Type("macro_edit_macroname", QStringLiteral("MACRO_2"));  // another's name in other letters
  Click("macro_btn_name_edit");
  EXPECT_EQ(answers->told, std::vector<QString>{QStringLiteral("message_text_5")});
  Type("macro_edit_macroname", QStringLiteral("  Burst  "));
  Click("macro_btn_name_edit");
  EXPECT_EQ(Names()->item(0)->text(), QStringLiteral("Burst"));
  EXPECT_EQ(List().Names()[0], "Burst");
  EXPECT_TRUE(ui::Text(Control("macro_edit_macroname")).isEmpty());
  auto* combo = qobject_cast<QComboBox*>(Control("keyset_macro_combo"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Burst"));

  // The right button runs macro 2, the middle button macro 1; macro 1 goes.
  ASSERT_TRUE(mouse->SetKeyAssignment(1, 0x70, 2, 0));
  ASSERT_TRUE(mouse->SetKeyAssignment(2, 0x70, 1, 0));
  PickMacro(1);
  Click("macro_btn_name_sub");
  EXPECT_EQ(answers->asked,
            (std::vector<QString>{QStringLiteral("message_text_4"), QStringLiteral("message_text_2")}));
  EXPECT_EQ(List().Names(), (std::vector<std::string>{"Burst", "macro_3"}));
  EXPECT_FALSE(std::filesystem::exists(secondFile));
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(mouse->keyList()[1].code, 1);  // follows its macro down
  EXPECT_EQ(mouse->keyList()[1].type, 0x70);
  EXPECT_EQ(mouse->keyList()[2].type, mouse->keyList()[2].defaultType);  // its macro is gone
  EXPECT_EQ(mouse->keyList()[2].code, mouse->keyList()[2].defaultCode);
  EXPECT_EQ(page->KeyButtons()[1]->text(), QStringLiteral("macro_3"));

  // Refused at the first question: nothing changes.
  answers->confirm = false;
  Click("macro_btn_name_sub");
  EXPECT_EQ(List().size(), 2u);
}

TEST_F(MouseMacroEditor, ExportedMacrosImportAgainAndFilesThatAreNoMacrosAreRefused) {
  Click("macro_btn_name_add");
  Type("mouse_y_up_edit", QStringLiteral("9"));
  Click("macro_inset_moveupkey_btn");
  Type("macro_edit_macroname", QStringLiteral("Burst"));
  Click("macro_btn_name_edit");
  answers->exportFile = QString::fromStdString(File("burst.mac").string());
  Click("macro_btn_export");
  Type("macro_edit_macroname", QStringLiteral("Spray"));
  Click("macro_btn_name_edit");
  EXPECT_EQ(profiles::ReadTextFile(File("burst.mac")), profiles::ReadTextFile(List().EventFilePath(0)));

  ASSERT_TRUE(profiles::WriteFileAtomically(File("notes.mac"), "these are not events"));
  answers->importFile = QString::fromStdString(File("notes.mac").string());
  Click("macro_btn_import");
  ASSERT_EQ(answers->told.size(), 1u);  // the refused file is named
  EXPECT_TRUE(answers->told[0].contains(QStringLiteral("notes.mac"))) << answers->told[0].toStdString();
  EXPECT_EQ(List().size(), 1u);

  answers->importFile = QString::fromStdString(File("burst.mac").string());
  Click("macro_btn_import");
  ASSERT_EQ(List().size(), 2u);
  EXPECT_EQ(Names()->currentRow(), 1);
  // The macro keeps the name it was exported with.
  EXPECT_EQ(Names()->item(1)->text(), QStringLiteral("Burst"));
  EXPECT_EQ(List().Names()[1], "Burst");
  ASSERT_EQ(editor->Rows().size(), 1u);
  EXPECT_EQ(editor->Rows().events()[0], (macros::MacroEvent{5, 9, true, 10}));
  EXPECT_EQ(page->KeySetPage()->MacroCount(), 2);
  EXPECT_EQ(qobject_cast<QComboBox*>(Control("keyset_macro_combo"))->itemText(1), QStringLiteral("Burst"));
}

// A delay typed and confirmed with Enter is applied and saved; Enter there is no activation of the row
// (which opens the row menu), while Enter on the list itself still is.
TEST_F(MouseMacroEditor, EnterInADelayFieldAppliesTheDelayAndOpensNoMenu) {
  Click("macro_btn_name_add");
  Click("macro_inset_moveleftkey_btn");
  Click("macro_inset_moverightkey_btn");
  ASSERT_EQ(Rows()->count(), 2);
  QLineEdit* edit = TypeDelayOpen(1, QStringLiteral("077"));
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(editor->RowMenu(), nullptr);
  EXPECT_EQ(Rows()->DelayEditor(), nullptr);
  EXPECT_EQ(ShownDelay(1), QStringLiteral("77"));
  EXPECT_EQ(EventDocument(0)["Events"][1]["Delay"].asString(), "77");

  Rows()->setCurrentIndex(RowIndex(Rows(), 0));
  QTest::keyClick(Rows(), Qt::Key_Return);
  EXPECT_NE(editor->RowMenu(), nullptr);
}

// A macro as long as a recording makes is shown whole and its rows are drawn, not built: the list holds
// no widget per event. Its last row takes a typed delay and the row menu like any other.
TEST_F(MouseMacroEditor, ALongMacroIsShownWholeWithoutAWidgetPerEvent) {
  constexpr int kEvents = 4000;
  Click("macro_btn_name_add");
  std::vector<macros::MacroEvent> events;
  for (int i = 0; i < kEvents; ++i)
    events.push_back({10, static_cast<uint8_t>(4 + (i / 2) % 26), i % 2 == 0, 10});
  ASSERT_EQ(List().SaveEvents(0, events), macros::MacroOutcome::kDone);
  Click("macro_btn_cancel");  // the events again from the file
  ASSERT_EQ(Rows()->count(), kEvents);
  EXPECT_LT(Rows()->findChildren<QWidget*>().size(), 50);

  TypeDelay(kEvents - 1, QStringLiteral("123"));
  EXPECT_EQ(EventDocument(0)["Events"][kEvents - 1]["Delay"].asString(), "123");
  ChooseFromRowMenu(kEvents - 1, "left_click");
  EXPECT_EQ(Rows()->count(), kEvents + 2);
  EXPECT_EQ(Rows()->currentRow(), kEvents + 1);
  ASSERT_EQ(EventDocument(0)["Events"].size(), static_cast<Json::ArrayIndex>(kEvents + 2));
  EXPECT_EQ(EventDocument(0)["Events"][kEvents], Event(1, 0x01, "down", "10"));
}

// Recording fed by the test as the input grab would: the rows, their delays and the saved document.
TEST_F(MouseMacroEditor, RecordedEventsBecomeRowsWithTheirPausesAndAreSavedWhenRecordingStops) {
  Click("macro_btn_name_add");
  editor->StartRecording(macros::Placement::kAppend, macros::RecordMode::kMeasured, 1000);
  editor->RecordKeyEvent(0x1E, false, true, 1050);  // A
  editor->RecordKeyEvent(0x1E, false, true, 1080);  // held: repeats are not recorded
  editor->RecordKeyEvent(0x1E, false, false, 1130);
  editor->RecordMouseEvent(macros::MouseMessage::kXDown, macros::kXButtonForward, 1430);
  ASSERT_EQ(Rows()->count(), 3);
  EXPECT_EQ(Rows()->currentRow(), 2);
  EXPECT_EQ(ShownDelay(0), QStringLiteral("80"));
  EXPECT_EQ(ShownDelay(1), QStringLiteral("300"));
  EXPECT_EQ(ShownDelay(2), QStringLiteral("0"));
  editor->StopRecording();

  Json::Value expected(Json::arrayValue);
  expected.append(Event(10, 0x04, "down", "80"));
  expected.append(Event(10, 0x04, "up", "300"));
  expected.append(Event(1, 0x10, "down", "0"));
  EXPECT_EQ(EventDocument(0)["Events"], expected);

  // A constant delay above what a delay holds is brought within it, in the field too.
  Type("macro_fixed_time_edit", QStringLiteral("99999"));
  PickRow(0);
  editor->StartRecording(macros::Placement::kAfter, macros::RecordMode::kConstant, 2000);
  EXPECT_EQ(ui::Text(Control("macro_fixed_time_edit")), QStringLiteral("65535"));
  editor->RecordMouseEvent(macros::MouseMessage::kRightDown, 0, 2100);
  editor->StopRecording();
  ASSERT_EQ(EventDocument(0)["Events"].size(), 4u);
  EXPECT_EQ(EventDocument(0)["Events"][1], Event(1, 0x02, "down", "65535"));
}

}  // namespace
}  // namespace tavlin::devices
