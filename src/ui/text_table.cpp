#include "ui/text_table.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

#include "ui/controls.h"

namespace tavlin::ui {

bool TextTable::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QHash<QString, QString> loaded;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("Text")) continue;
    const QString key = xml.attributes().value(QLatin1String("key")).toString();
    const QString text = xml.readElementText();
    if (!key.isEmpty()) loaded.insert(key, text);
  }
  if (xml.hasError()) return false;
  texts_ = std::move(loaded);
  return true;
}

QString TextTable::Translate(const QString& key) const { return texts_.value(key, key); }

TextTable& Texts() {
  static TextTable table;
  return table;
}

namespace {
void ApplyOne(QWidget* w) {
  const QVariant key = w->property(kTextKeyProperty);
  if (key.isValid()) SetText(w, key.toString(), true);
  const QVariant tip = w->property(kTipKeyProperty);
  if (tip.isValid()) w->setToolTip(Texts().Translate(tip.toString()));
}
}  // namespace

// Menu items keep their key on the action.
void ApplyMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    const QString key = action->property(kTextKeyProperty).toString();
    if (!key.isEmpty()) action->setText(Texts().Translate(key));
  }
}

void ApplyTexts(QWidget* root) {
  if (!root) return;
  ApplyOne(root);
  if (auto* menu = qobject_cast<QMenu*>(root)) ApplyMenu(menu);
  for (QWidget* child : root->findChildren<QWidget*>()) {
    ApplyOne(child);
    if (auto* menu = qobject_cast<QMenu*>(child)) ApplyMenu(menu);
  }
}

void ApplyTextsToAllWindows() {
  for (QWidget* top : QApplication::topLevelWidgets()) ApplyTexts(top);
}

}  // namespace tavlin::ui
