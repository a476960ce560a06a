#include "ui/edit_taking.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace tavlin::ui {

EditTaking::EditTaking(QWidget* edit, Take take) : QObject(edit), edit_(edit), take_(std::move(take)) {
  edit->installEventFilter(this);
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    connect(line, &QLineEdit::textEdited, this, [this] { taken_ = false; });
    // A read-only field (key capture) has no typed value: Enter keeps its focus meaning only.
    connect(line, &QLineEdit::returnPressed, this, [this, line] {
      if (!line->isReadOnly()) TakeOnce();
    });
  }
}

void EditTaking::Watch(QWidget* edit, Take take) {
  if (edit) new EditTaking(edit, std::move(take));  // owned by the edit
}

void EditTaking::TakeOnce() {
  if (taken_) return;
  taken_ = true;
  take_(edit_);
}

bool EditTaking::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusIn) taken_ = false;
    if (event->type() == QEvent::FocusOut) TakeOnce();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tavlin::ui
