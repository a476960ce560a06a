/*
 * Implements a selectable list row. Mouse and key events change the selection through Select and
 * report clicks, activation, menu requests and timers through notify. The list is the parent
 * widget: its direct ListElementBase children are the rows, and its multipleselect property allows
 * Ctrl toggling. Hovering sets a hot state, which PaintRow draws beneath the child controls.
 */
#include "ui/controls/list_element_base.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

#include "ui/controls/control_notifier.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {

ListElementBase::ListElementBase(QWidget* parent) : QFrame(parent) {
  setAttribute(Qt::WA_Hover);
  // Click focus lets a clicked row receive Return, which activates it.
  setFocusPolicy(Qt::ClickFocus);
}

bool ListElementBase::SetAttribute(const QString& name, const QString& value) {
  if (name.compare(QLatin1String("menu"), Qt::CaseInsensitive) != 0) return false;
  SetUsesContextMenu(AttributeIsTrue(value));
  return true;
}

int ListElementBase::Index() const {
  if (!parentWidget()) return -1;
  const auto rows = parentWidget()->findChildren<ListElementBase*>(Qt::FindDirectChildrenOnly);
  // Rows are the parent's direct ListElementBase children in child order, so a row without a
  // parent answers -1.
  return static_cast<int>(rows.indexOf(const_cast<ListElementBase*>(this)));
}

bool ListElementBase::ListAllowsMultipleSelection() const {
  return parentWidget() && parentWidget()->property("multipleselect").toBool();
}

void ListElementBase::Select(bool selected, bool keepOthers) {
  // The other rows are cleared before the early return, so selecting a row that is already
  // selected still clears the rest; each other row gets Select(false), which clears nothing
  // further.
  if (selected && !keepOthers && parentWidget()) {
    const auto rows = parentWidget()->findChildren<ListElementBase*>(Qt::FindDirectChildrenOnly);
    for (ListElementBase* row : rows) {
      if (row != this) row->Select(false);
    }
  }
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void ListElementBase::Activate() {
  // A disabled row never reports activation, whether from a double click or from Return.
  if (!isEnabled()) return;
  emit notify(notify_type::kItemActivate, 0, 0);
}

bool ListElementBase::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QFrame::event(event);
}

void ListElementBase::paintEvent(QPaintEvent* event) {
  {
    // The painter lives in its own scope and ends before QFrame paints the frame, so two painters
    // are never open on the widget at once.
    QPainter painter(this);
    PaintRow(painter);
  }
  QFrame::paintEvent(event);
}

void ListElementBase::PaintRow(QPainter& painter) {
  if (selected_) {
    painter.fillRect(rect(), QColor::fromRgba(palette::kRowSelected));
    // A selected row gets a 3-pixel accent strip on its left edge, and selection takes precedence
    // over the hot look.
    painter.fillRect(QRect(0, 0, 3, height()), QColor::fromRgba(palette::kAccent));
  } else if (hot_) {
    painter.fillRect(rect(), QColor::fromRgba(palette::kRowHot));
  }
}

void ListElementBase::enterEvent(QEnterEvent* event) {
  // The hot state changes only while the row is enabled, so a disabled row never lights up.
  if (isEnabled()) {
    hot_ = true;
    update();
  }
  QFrame::enterEvent(event);
}

void ListElementBase::leaveEvent(QEvent* event) {
  if (isEnabled()) {
    hot_ = false;
    update();
  }
  QFrame::leaveEvent(event);
}

void ListElementBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  // Ctrl toggles the row only when the list allows multiple selection; otherwise a press selects
  // only this row.
  if (event->modifiers().testFlag(Qt::ControlModifier) && ListAllowsMultipleSelection()) {
    Select(!selected_, true);
  } else {
    Select(true);
  }
}

void ListElementBase::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(event);
  emit notify(notify_type::kItemClick, 0, 0);
}

void ListElementBase::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mouseDoubleClickEvent(event);
  Activate();
}

// The empty handler leaves move events accepted, so they are not passed on the way QFrame's
// handler would pass them.
void ListElementBase::mouseMoveEvent(QMouseEvent*) {}

void ListElementBase::contextMenuEvent(QContextMenuEvent* event) {
  if (!usesContextMenu_) return QFrame::contextMenuEvent(event);
  // The reported position is in the row's coordinates.
  emit notify(notify_type::kMenu, event->pos().x(), event->pos().y());
}

void ListElementBase::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    return QFrame::keyPressEvent(event);
  }
  Activate();
}

void ListElementBase::timerEvent(QTimerEvent* event) {
  // Every timer started on the row reports kTimer, with the timer id as the value.
  emit notify(notify_type::kTimer, event->timerId(), 0);
}

}  // namespace tavlin::ui
