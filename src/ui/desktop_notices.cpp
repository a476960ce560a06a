/*
 * Each Show sends one asynchronous Notify call to the desktop notification service. The call
 * carries the application name, a replaces-id of 0 so that every call makes a new notice, an icon
 * name, the summary and body, no actions or hints, and an expiry of -1 that leaves timing to the
 * server.
 */
#include "ui/desktop_notices.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace tavlin::ui {

namespace {
constexpr int kServerDecidesExpiry = -1;
constexpr quint32 kNewNotice = 0;
}  // namespace

DesktopNotices::DesktopNotices(QDBusConnection bus) : bus_(std::move(bus)) {}

bool DesktopNotices::Show(const QString& summary, const QString& body) {
  if (!bus_.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  call << QStringLiteral("Tavlin") << kNewNotice << QStringLiteral("tavlin") << summary << body << QStringList()
       << QVariantMap() << kServerDecidesExpiry;
  return bus_.send(call);
}

}  // namespace tavlin::ui
