/*
 * A list view over the macro event model whose rows are drawn and edited by a MacroEventDelegate
 * it owns. A left press inside a row's delay field opens that field for typing instead of
 * selecting the row. Activation of a row and every commit of a delay edit are passed on as the
 * notify and notifyFrom signals. CommitTypedDelay and DelayEditor let callers finish or inspect a
 * delay that is still being typed.
 */
#include "macros/ui/macro_event_list.h"

#include <QMouseEvent>

#include "macros/ui/macro_event_delegate.h"
#include "ui/controls/control_notifier.h"

namespace tavlin::macros {

CMacroEventListUI::CMacroEventListUI(QWidget* parent)
    : QListView(parent), delegate_(new MacroEventDelegate(this)) {
  setItemDelegate(delegate_);
  // Rows all share one height, so the view lays out thousands of rows without measuring each one.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Any key typed on the current row opens its delay edit, as the edit key does.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { emit notify(ui::notify_type::kItemActivate, index.row(), 0); });
}

// Without a model the list counts as empty.
int CMacroEventListUI::count() const { return model() ? model()->rowCount() : 0; }

int CMacroEventListUI::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void CMacroEventListUI::SelectRow(int row) {
  if (!model() || !selectionModel()) return;
  const QModelIndex index = model()->index(row, 0);
  // A row outside the model, such as -1, leaves nothing selected.
  if (!index.isValid()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

// The view forgets an editor it closes at once; the widget goes a little later.
QWidget* CMacroEventListUI::DelayEditor() const {
  QWidget* editor = delegate_->LastEditor();
  // The editor counts as open only while the view still holds it as the widget of the row under
  // its centre.
  return editor && indexWidget(indexAt(editor->geometry().center())) == editor ? editor : nullptr;
}

void CMacroEventListUI::CommitTypedDelay() {
  QWidget* editor = DelayEditor();
  if (!editor) return;
  // The base class commits here, not this class's override, so no killfocus is reported.
  QListView::commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QRect CMacroEventListUI::DelayRect(int row) const {
  return model() ? delegate_->DelayRect(visualRect(model()->index(row, 0))) : QRect();
}

void CMacroEventListUI::EditDelay(int row) {
  if (!model()) return;
  const QModelIndex index = model()->index(row, 0);
  if (!index.isValid()) return;
  // The row being edited becomes the current row first.
  setCurrentIndex(index);
  edit(index);
}

// The delay field of a row takes the press as the start of typing; the rest of the row selects.
void CMacroEventListUI::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && event->button() == Qt::LeftButton &&
      delegate_->DelayRect(visualRect(index)).contains(event->position().toPoint())) {
    EditDelay(index.row());
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
}

void CMacroEventListUI::commitData(QWidget* editor) {
  QListView::commitData(editor);
  // The row is found from where the editor sits; -1 is reported when its centre is over no row.
  const QModelIndex index = indexAt(editor->geometry().center());
  emit notifyFrom(editor, QStringLiteral("killfocus"), index.isValid() ? index.row() : -1, 0);
}

}  // namespace tavlin::macros
