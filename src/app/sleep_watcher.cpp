/*
 * Subscribes to logind's sleep signal on the system bus and hands each signal to the callback
 * given at construction. IsWatching reports whether the subscription was made.
 */
#include "app/sleep_watcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace tavlin::app {

SleepWatcher::SleepWatcher(std::function<void(bool)> onSleep, QObject* parent)
    : QObject(parent), onSleep_(std::move(onSleep)) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // When there is no bus or logind's name is not registered, nothing is connected and watching_
  // stays false.
  if (!bus.isConnected() || !bus.interface() ||
      !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value())
    return;
  watching_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                          this, SLOT(PrepareForSleep(bool)));
}

void SleepWatcher::PrepareForSleep(bool sleeping) {
  if (onSleep_) onSleep_(sleeping);
}

}  // namespace tavlin::app
