// Messages for the user through the desktop's notification service (org.freedesktop.Notifications on
// the session bus): sent without waiting for the answer, so a slow or missing service holds nothing up.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace tavlin::ui {

class DesktopNotices {
 public:
  explicit DesktopNotices(QDBusConnection bus = QDBusConnection::sessionBus());
  // False when there is no bus to send it on.
  bool Show(const QString& summary, const QString& body);

 private:
  QDBusConnection bus_;
};

}  // namespace tavlin::ui
