// The macro editor's event rows: each shows its event's name, press or release (or a move's distance)
// and its delay, which the user may edit. The rows (MacroEventRows) are the authority; the model tells
// the list what changed, and a delay being typed is taken into the rows before anything is saved or
// moved.
#include <algorithm>

#include "macros/macro_limits.h"
#include "macros/shoot_bullet.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/macro_control_names.h"
#include "macros/ui/macro_event_list.h"
#include "macros/ui/macro_event_model.h"
#include "ui/controls.h"

namespace tavlin::macros {

namespace names = macro_names;

namespace {
// What was typed, as a delay: digits only, empty is 0, above the largest delay the largest.
uint16_t TypedDelay(const QString& text) {
  return static_cast<uint16_t>(std::clamp<int64_t>(ReadTypedNumber(text.toStdString()), 0, kMaxDelay));
}
}  // namespace

void CMacroControlUI::ShowAllRows() {
  model_->ShowAll();
  ShowSelection();
}

void CMacroControlUI::ShowRowInserted(std::size_t row) { model_->ShowInserted(row); }
void CMacroControlUI::ShowRowRemoved(std::size_t row) { model_->ShowRemoved(row); }
void CMacroControlUI::ShowRowChanged(std::size_t row) { model_->ShowChanged(row); }

void CMacroControlUI::ShowSelection() {
  if (CMacroEventListUI* list = EventList())
    list->SelectRow(rows_.selected() ? static_cast<int>(*rows_.selected()) : -1);
  ui::SetVisible(Find(names::kEmptyHint), rows_.empty());
}

void CMacroControlUI::TakeSelectionFromList() {
  const CMacroEventListUI* list = EventList();
  const int row = list ? list->currentRow() : -1;
  rows_.Select(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
}

// A delay being typed goes into its row (an empty field is 0).
void CMacroControlUI::TakeDelaysFromEdits() {
  if (CMacroEventListUI* list = EventList()) list->CommitTypedDelay();
}

void CMacroControlUI::SaveEvents() {
  const int index = SelectedMacro();
  if (!list_ || index < 0) return;
  TakeDelaysFromEdits();
  const MacroOutcome saved = list_->SaveEvents(index, rows_.events());
  if (saved != MacroOutcome::kDone) return Tell("message_text_31");
  if (handlers_.eventsSaved) handlers_.eventsSaved(list_->entries()[static_cast<std::size_t>(index)].id);
}

void CMacroControlUI::ReloadEvents() { SelectMacro(SelectedMacro()); }

void CMacroControlUI::MoveRow(RowMove move) {
  TakeDelaysFromEdits();
  TakeSelectionFromList();
  const std::optional<std::size_t> from = rows_.selected();
  const std::optional<std::size_t> to = rows_.MoveSelected(move);
  if (!from || !to) return;
  model_->ShowMoved(*from, *to);
  ShowSelection();
  SaveEvents();
}

void CMacroControlUI::DeleteRow() {
  TakeDelaysFromEdits();
  TakeSelectionFromList();
  const std::optional<std::size_t> removed = rows_.selected();
  if (!removed || !rows_.RemoveSelected()) return;
  ShowRowRemoved(*removed);
  ShowSelection();
  SaveEvents();
}

void CMacroControlUI::DeleteAllRows() {
  rows_.Clear();
  ShowAllRows();
  SaveEvents();
}

uint16_t CMacroControlUI::ConstantDelay() const {
  return TypedDelay(ui::Text(Find(names::kConstantDelayEdit)));
}

void CMacroControlUI::InsertEvents(const std::vector<MacroEvent>& events) {
  if (SelectedMacro() < 0 || events.empty()) return;
  TakeDelaysFromEdits();
  TakeSelectionFromList();
  for (const MacroEvent& event : events) ShowRowInserted(rows_.InsertAfterSelection(event));
  ShowSelection();
  SaveEvents();
}

void CMacroControlUI::InsertMove(MoveDirection direction) {
  const names::MoveControl& control = names::kMoveControls[static_cast<std::size_t>(direction)];
  const int64_t typed = ReadTypedNumber(ui::Text(Find(control.edit)).toStdString());
  // A distance is one byte on the device: more than it holds moves as far as it can, not by what is left
  // over.
  const auto distance = static_cast<unsigned>(std::clamp<int64_t>(typed, 0, UINT8_MAX));
  InsertEvents({MoveEvent(direction, distance, ConstantDelay())});
}

void CMacroControlUI::ChooseMenuItem(const QString& item) {
  if (ChooseRecording(item)) return;
  if (const auto events = MenuItemEvents(item.toStdString(), ConstantDelay())) InsertEvents(*events);
}

}  // namespace tavlin::macros
