// The macro editor's event rows: each shows its event's name, press or release (or a move's distance)
// and its delay, which the user may edit. The rows model (MacroEventRows) is the authority; the list
// widget shows it, and typed delays are taken into it before anything is saved or moved.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

#include "macros/macro_limits.h"
#include "macros/shoot_bullet.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/macro_control_names.h"
#include "ui/controls.h"
#include "ui/controls/row_list.h"

namespace tavlin::macros {

namespace names = macro_names;

namespace {
constexpr int kRowHeight = 30;
constexpr int kDelayEditHeight = 25;
constexpr int kDelayDigits = 6;

QLabel* RowLabel(QWidget* row, const char* style) {
  auto* label = new QLabel(row);
  label->setProperty("class", QString::fromLatin1(style));
  return label;
}

QString Latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// What was typed, as a delay: digits only, empty is 0, above the largest delay the largest.
uint16_t TypedDelay(const QString& text) {
  return static_cast<uint16_t>(std::clamp<int64_t>(ReadTypedNumber(text.toStdString()), 0, kMaxDelay));
}
}  // namespace

QWidget* CMacroControlUI::BuildRow(const MacroEvent& event) {
  const EventLabel label = LabelOf(event);
  auto* row = new QWidget;
  row->setObjectName(QLatin1String(names::kEventRow));
  row->setProperty("class", QStringLiteral("macro_row"));
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(10, 0, 10, 0);
  box->setSpacing(10);
  QLabel* name = RowLabel(row, label.keyboard ? "macro_label_keyboard_style" : "macro_label_mouse_style");
  ui::SetText(name, Latin(label.nameKey), !label.nameKey.empty());
  QLabel* action = nullptr;
  if (label.move) {
    action = RowLabel(row, "macro_label_text_style");
    action->setText(QString::number(event.button));
  } else {
    action = RowLabel(row, event.down ? "macro_label_down_style" : "macro_label_up_style");
    ui::SetText(
        action,
        event.down ? QStringLiteral("macro_action_down_text") : QStringLiteral("macro_action_up_text"), true);
  }
  auto* delay = new QLineEdit(QString::number(event.delay), row);
  delay->setObjectName(QLatin1String(names::kDelayEdit));
  delay->setProperty("class", QStringLiteral("macro_label_text_style"));
  delay->setFixedHeight(kDelayEditHeight);
  delay->setMaxLength(kDelayDigits);
  delay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), delay));
  delay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QLabel* unit = RowLabel(row, "macro_label_unit_style");
  ui::SetText(unit, QStringLiteral("macro_delay_unit_text"), true);
  box->addWidget(name, 3);
  box->addWidget(action, 2);
  box->addWidget(delay);
  box->addWidget(unit);
  if (ui::CRowListUI* list = EventList()) list->WatchFocus(delay);
  return row;
}

void CMacroControlUI::ShowAllRows() {
  ui::CRowListUI* list = EventList();
  if (!list) return;
  {
    const QSignalBlocker quiet(list);
    list->clear();
  }
  for (std::size_t row = 0; row < rows_.size(); ++row) ShowRowInserted(row);
  ShowSelection();
}

void CMacroControlUI::ShowRowInserted(std::size_t row) {
  ui::CRowListUI* list = EventList();
  if (!list || row >= rows_.size()) return;
  const QSignalBlocker quiet(list);
  auto* item = new QListWidgetItem;
  item->setSizeHint(QSize(0, kRowHeight));
  list->insertItem(static_cast<int>(row), item);
  list->setItemWidget(item, BuildRow(rows_.events()[row]));
}

void CMacroControlUI::ShowRowRemoved(std::size_t row) {
  ui::CRowListUI* list = EventList();
  if (!list || row >= static_cast<std::size_t>(list->count())) return;
  const QSignalBlocker quiet(list);
  delete list->takeItem(static_cast<int>(row));
}

void CMacroControlUI::ShowRowChanged(std::size_t row) {
  ui::CRowListUI* list = EventList();
  if (!list || row >= rows_.size() || row >= static_cast<std::size_t>(list->count())) return;
  list->setItemWidget(list->item(static_cast<int>(row)), BuildRow(rows_.events()[row]));
}

void CMacroControlUI::ShowSelection() {
  ui::CRowListUI* list = EventList();
  if (!list) return;
  list->SelectRow(rows_.selected() ? static_cast<int>(*rows_.selected()) : -1);
  list->ShowSelected();
  ui::SetVisible(Find(names::kEmptyHint), rows_.empty());
}

void CMacroControlUI::TakeSelectionFromList() {
  const ui::CRowListUI* list = EventList();
  const int row = list ? list->currentRow() : -1;
  rows_.Select(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt);
}

// Each delay edit as typed goes into its row (an empty edit is 0) and shows the value kept.
void CMacroControlUI::TakeDelaysFromEdits() {
  ui::CRowListUI* list = EventList();
  if (!list) return;
  for (int row = 0; row < list->count() && static_cast<std::size_t>(row) < rows_.size(); ++row) {
    QWidget* rowWidget = list->itemWidget(list->item(row));
    auto* edit = rowWidget ? rowWidget->findChild<QLineEdit*>(QLatin1String(names::kDelayEdit)) : nullptr;
    if (!edit) continue;
    const uint16_t delay = TypedDelay(edit->text());
    rows_.SetDelay(static_cast<std::size_t>(row), delay);
    if (edit->text() != QString::number(delay)) edit->setText(QString::number(delay));
  }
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
  ShowRowRemoved(*from);
  ShowRowInserted(*to);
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
