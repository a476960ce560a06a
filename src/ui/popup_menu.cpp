/*
 * Builds a menu from a menu layout file. MenuElement and Separator elements are read in document
 * order at any depth, and all other elements are ignored.
 */
#include "ui/popup_menu.h"

#include <QFile>
#include <QIcon>
#include <QXmlStreamReader>

#include "ui/resource_index.h"
#include "ui/text_table.h"

namespace tavlin::ui {

QMenu* BuildPopupMenu(const QString& layout, QWidget* parent, std::function<void(const QString&)> onChoice) {
  QFile file(Skin().ResolveLayout(layout));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("popup_menu"));
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("Separator")) {
      menu->addSeparator();
      continue;
    }
    if (xml.name() != QLatin1String("MenuElement")) continue;
    const auto attrs = xml.attributes();
    const QString name = attrs.value(QLatin1String("name")).toString();
    const QString key = attrs.value(QLatin1String("textKey")).toString();
    const QString icon = attrs.value(QLatin1String("icon")).toString();
    // The label is the translation of textKey, or of the name when there is no key; the key is
    // kept on the action under the text key property.
    QAction* action = menu->addAction(Texts().Translate(key.isEmpty() ? name : key));
    action->setObjectName(name);
    action->setProperty(kTextKeyProperty, key);
    if (!icon.isEmpty()) action->setIcon(QIcon(Skin().ResolveFile(icon)));
    QObject::connect(action, &QAction::triggered, menu, [onChoice, name] {
      if (onChoice) onChoice(name);
    });
  }
  // A malformed file discards the menu and every action built so far.
  if (xml.hasError()) {
    delete menu;
    return nullptr;
  }
  return menu;
}

}  // namespace tavlin::ui
