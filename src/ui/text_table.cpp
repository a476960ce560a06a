#include "ui/text_table.h"

#include <QApplication>
#include <QFile>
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

void ApplyTexts(QWidget* root) {
  if (!root) return;
  ApplyOne(root);
  for (QWidget* child : root->findChildren<QWidget*>()) ApplyOne(child);
}

void ApplyTextsToAllWindows() {
  for (QWidget* top : QApplication::topLevelWidgets()) ApplyTexts(top);
}

}  // namespace tavlin::ui
