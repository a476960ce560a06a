// The macro editor's answers to the notifications of its controls, and its row menu.
#include <QCursor>
#include <QMenu>

#include "macros/ui/macro_control.h"
#include "macros/ui/macro_control_names.h"
#include "macros/ui/macro_event_list.h"
#include "ui/popup_menu.h"

namespace tavlin::macros {

namespace names = macro_names;

namespace {
// An exact, case-sensitive match of a control's name against one of the name constants.
bool Is(const QString& name, const char* control) { return name == QLatin1String(control); }

struct ClickRoute {
  const char* button;
  void (CMacroControlUI::*action)();
};
// NotifyClick checks these buttons before the others and runs the first whose name matches. Each
// action takes no arguments.
constexpr ClickRoute kClicks[] = {
    {names::kAddButton, &CMacroControlUI::AddMacro},
    {names::kDeleteButton, &CMacroControlUI::DeleteMacro},
    {names::kRenameButton, &CMacroControlUI::RenameMacro},
    {names::kExportButton, &CMacroControlUI::ExportMacro},
    {names::kImportButton, &CMacroControlUI::ImportMacro},
    {names::kSaveButton, &CMacroControlUI::SaveEvents},
    {names::kCancelButton, &CMacroControlUI::ReloadEvents},
    {names::kDeleteRowButton, &CMacroControlUI::DeleteRow},
    {names::kDeleteAllButton, &CMacroControlUI::DeleteAllRows},
};

struct MoveRoute {
  const char* button;
  RowMove move;
};
constexpr MoveRoute kMoves[] = {
    {names::kUpButton, RowMove::kUp},
    {names::kDownButton, RowMove::kDown},
    {names::kTopButton, RowMove::kTop},
    {names::kBottomButton, RowMove::kBottom},
};
}  // namespace

// A notification is refused when the layout is not built, or when its sender is neither this
// widget nor one of its descendants. A notification with no sender is accepted.
bool CMacroControlUI::Notify(const ui::Notification& n) {
  if (!root_ || (n.sender && n.sender != this && !isAncestorOf(n.sender))) return false;
  const QString& name = n.name;
  if (n.type == QLatin1String("click")) return NotifyClick(name);
  if (n.type == QLatin1String("itemselect") && Is(name, names::kNameList)) {
    // The notification's value is the chosen row index.
    SelectMacro(static_cast<int>(n.value));
    return true;
  }
  if (n.type == QLatin1String("itemactivate") && Is(name, names::kEventList)) {
    OpenRowMenu(static_cast<int>(n.value));
    return true;
  }
  // Leaving the delay field saves at once. SaveEvents commits the typed delay first, so the edit
  // reaches the document without the save button.
  if (n.type == QLatin1String("killfocus") && Is(name, names::kDelayEdit)) {
    SaveEvents();
    return true;
  }
  return false;
}

bool CMacroControlUI::NotifyClick(const QString& name) {
  for (const ClickRoute& route : kClicks)
    if (Is(name, route.button)) {
      (this->*route.action)();
      return true;
    }
  if (Is(name, names::kStartButton)) {
    StartRecording(Placement::kAppend, MeasuredOrConstant(), InputGrab::Now());
    return true;
  }
  if (Is(name, names::kStopButton)) {
    StopRecording();
    return true;
  }
  for (const MoveRoute& route : kMoves)
    if (Is(name, route.button)) {
      MoveRow(route.move);
      return true;
    }
  // Button i inserts MoveDirection i. InsertMove casts the direction back to the same index, so
  // each button reads the distance edit listed with it.
  for (std::size_t i = 0; i < std::size(names::kMoveControls); ++i)
    if (Is(name, names::kMoveControls[i].button)) {
      InsertMove(static_cast<MoveDirection>(i));
      return true;
    }
  return false;
}

// Any open menu is closed first, even when the row is out of range. Selecting the row makes a
// chosen event go after it, because InsertEvents takes the selection from the list.
void CMacroControlUI::OpenRowMenu(int row) {
  if (menu_) menu_->close();
  CMacroEventListUI* list = EventList();
  if (!list || row < 0 || row >= list->count()) return;
  list->SelectRow(row);
  menu_ = ui::BuildPopupMenu(QLatin1String(names::kRowMenu), this,
                             [this](const QString& item) { ChooseMenuItem(item); });
  // When the menu cannot be built, menu_ stays null and RowMenu reports that no menu is open.
  if (!menu_) return;
  // Closing the menu deletes it, and the QPointer then turns null.
  menu_->setAttribute(Qt::WA_DeleteOnClose);
  menu_->popup(QCursor::pos());
}

}  // namespace tavlin::macros
