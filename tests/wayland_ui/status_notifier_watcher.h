// A stand-in for the desktop's tray on the session bus: the StatusNotifierWatcher that a panel (KDE
// Plasma, GNOME's AppIndicator extension, waybar ...) runs, with a host registered, so that programs
// show their tray icon as a StatusNotifierItem. It keeps the items that register, by their bus name.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace tavlin::testing {

class StatusNotifierWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)

 public:
  static constexpr char kName[] = "org.kde.StatusNotifierWatcher";
  static constexpr char kPath[] = "/StatusNotifierWatcher";

  // Publishes the watcher on a bus connection of its own, given up with the object.
  StatusNotifierWatcher()
      : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-watcher"))) {
    published_ = bus_.registerObject(QLatin1String(kPath), this,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                         QDBusConnection::ExportAllSignals) &&
                 bus_.registerService(QLatin1String(kName));
  }
  ~StatusNotifierWatcher() override {
    bus_.unregisterService(QLatin1String(kName));
    bus_.unregisterObject(QLatin1String(kPath));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-watcher"));
  }
  StatusNotifierWatcher(const StatusNotifierWatcher&) = delete;
  StatusNotifierWatcher& operator=(const StatusNotifierWatcher&) = delete;

  bool Published() const { return published_; }
  bool IsStatusNotifierHostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }
  QStringList RegisteredStatusNotifierItems() const { return items_; }

 public slots:
  // `service` is the item's bus name (its object is /StatusNotifierItem).
  void RegisterStatusNotifierItem(const QString& service) {
    items_ << service;
    emit StatusNotifierItemRegistered(service);
  }
  void RegisterStatusNotifierHost(const QString&) {}

 signals:
  void StatusNotifierItemRegistered(const QString& service);
  void StatusNotifierHostRegistered();

 private:
  QDBusConnection bus_;
  bool published_ = false;
  QStringList items_;
};

}  // namespace tavlin::testing
