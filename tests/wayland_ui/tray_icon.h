// A tray icon as a panel drives it: a StatusNotifierItem (object /StatusNotifierItem) is clicked with
// Activate and names its menu's object ("Menu" property), which speaks com.canonical.dbusmenu. The layout
// is a tree of (id, properties, children); an item is clicked with an Event. Plain messages, no
// introspection.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace tavlin::testing {

class TrayIcon {
 public:
  explicit TrayIcon(const QString& service) : service_(service) {
    const QDBusMessage reply =
        Call(QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
      menu_ = reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
  }

  // The panel's left click; false when the icon refuses it.
  bool Click() const {
    return Call(QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"),
                QStringLiteral("Activate"), {0, 0})
               .type() == QDBusMessage::ReplyMessage;
  }

  // The labels of the menu's items and their ids; empty when the menu cannot be read.
  QMap<QString, int> MenuItems() const {
    QMap<QString, int> items;
    if (menu_.isEmpty()) return items;
    const QDBusMessage reply =
        Call(menu_, kMenuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= 2)
      ReadNode(reply.arguments().at(1).value<QDBusArgument>(), items);
    return items;
  }

  // A click on menu item `id`; false when the menu refuses it.
  bool ClickMenuItem(int id) const {
    return Call(menu_, kMenuInterface, QStringLiteral("Event"),
                {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)),
                 static_cast<uint>(QDateTime::currentSecsSinceEpoch())})
               .type() == QDBusMessage::ReplyMessage;
  }

 private:
  static constexpr QLatin1StringView kMenuInterface{"com.canonical.dbusmenu"};

  QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                    const QVariantList& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
  }

  // One node (ia{sv}av): its label, then its children, each a variant holding a node.
  static void ReadNode(const QDBusArgument& node, QMap<QString, int>& items) {
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    if (properties.contains(QStringLiteral("label")))
      items.insert(properties.value(QStringLiteral("label")).toString(), id);
    node.beginArray();
    while (!node.atEnd()) {
      QDBusVariant child;
      node >> child;
      ReadNode(child.variant().value<QDBusArgument>(), items);
    }
    node.endArray();
    node.endStructure();
  }

  QString service_;
  QString menu_;
};

}  // namespace tavlin::testing
