// A tray icon's menu as a panel reads and clicks it: a StatusNotifierItem names its menu's object
// ("Menu" property), which speaks com.canonical.dbusmenu. The layout is a tree of (id, properties,
// children); an item is clicked with an Event.
#pragma once

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace tavlin::testing {

class TrayMenu {
 public:
  explicit TrayMenu(const QString& item) : item_(item) {
    QDBusInterface icon(item, QStringLiteral("/StatusNotifierItem"),
                        QStringLiteral("org.kde.StatusNotifierItem"));
    path_ = icon.property("Menu").value<QDBusObjectPath>().path();
  }

  // The labels of the menu's items and their ids; empty when the menu cannot be read.
  QMap<QString, int> Items() const {
    QMap<QString, int> items;
    if (path_.isEmpty()) return items;
    const QDBusMessage reply = Menu().call(QStringLiteral("GetLayout"), 0, -1, QStringList());
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return items;
    ReadNode(reply.arguments().at(1).value<QDBusArgument>(), items);
    return items;
  }

  // What a click on item `id` does; false when the menu refuses it.
  bool Click(int id) const {
    const QDBusMessage reply = Menu().call(QStringLiteral("Event"), id, QStringLiteral("clicked"),
                                           QVariant::fromValue(QDBusVariant(0)),
                                           static_cast<uint>(QDateTime::currentSecsSinceEpoch()));
    return reply.type() == QDBusMessage::ReplyMessage;
  }

 private:
  QDBusInterface Menu() const { return {item_, path_, QStringLiteral("com.canonical.dbusmenu")}; }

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

  QString item_;
  QString path_;
};

}  // namespace tavlin::testing
