#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavlin::ui {

// One event of a named control, as pages and the main window receive it: a type such as
// "click" or "valuechanged", the sending control and two integers whose meaning depends on
// the type (the new value, the timer id, the chosen index ...).
struct Notification {
  QString type;
  QPointer<QWidget> sender;
  QString name;  // the sender's name when the notification was made
  qint64 value = 0;
  qint64 detail = 0;
};

}  // namespace tavlin::ui
