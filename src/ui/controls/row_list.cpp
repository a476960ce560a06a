/*
 * A single-selection QListWidget that turns item signals into notifications. A change of current
 * row reports itemselect unless SelectRow has set quiet_. An activated item reports itemactivate
 * from its widget. Watched controls report killfocus, with their row found by RowOf.
 */
#include "ui/controls/row_list.h"

#include "ui/controls/control_notifier.h"
#include "ui/edit_taking.h"

namespace tavlin::ui {

CRowListUI::CRowListUI(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!quiet_) emit notify(QStringLiteral("itemselect"), row, 0);
  });
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    QWidget* rowWidget = itemWidget(item);
    // A text row has no widget, so the list itself is the sender.
    emit notifyFrom(rowWidget ? rowWidget : this, notify_type::kItemActivate, row(item), 0);
  });
}

// The rows' edits lose the focus as they are deleted with the list: nothing is reported then.
CRowListUI::~CRowListUI() { blockSignals(true); }

void CRowListUI::SelectRow(int row) {
  quiet_ = true;
  setCurrentRow(row);
  // A negative row also clears the selection.
  if (row < 0) clearSelection();
  quiet_ = false;
}

void CRowListUI::WatchFocus(QWidget* control) {
  EditTaking::Watch(control, [this](QWidget* taken) {
    emit notifyFrom(taken, QStringLiteral("killfocus"), RowOf(taken), 0);
  });
}

int CRowListUI::RowOf(const QWidget* child) const {
  for (int i = 0; i < count(); ++i) {
    const QWidget* rowWidget = itemWidget(item(i));
    // A child anywhere inside a row's widget belongs to that row.
    if (rowWidget && (rowWidget == child || rowWidget->isAncestorOf(child))) return i;
  }
  return -1;
}

void CRowListUI::ShowSelected() {
  if (QListWidgetItem* current = currentItem()) scrollToItem(current);
}

}  // namespace tavlin::ui
