/*
 * Keeps the language text table and pushes its words onto live widgets. Load and Overlay both
 * parse into a scratch hash through Read and commit only when parsing succeeds: Load replaces the
 * table, and Overlay merges over it. Translate falls back to the key itself. ApplyTexts walks a
 * widget tree and sets the translated text from the shared Texts() table on each widget, menu
 * action and combo item that carries a key.
 */
#include "ui/text_table.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

#include "ui/controls.h"

namespace tavlin::ui {

bool TextTable::Load(const QString& path) {
  QHash<QString, QString> loaded;
  if (!Read(path, loaded)) return false;
  texts_ = std::move(loaded);
  return true;
}

bool TextTable::Overlay(const QString& path) {
  QHash<QString, QString> loaded;
  if (!Read(path, loaded)) return false;
  // QHash::insert of a whole hash overwrites keys already present, so the overlay's words win and
  // keys it lacks keep their old words.
  texts_.insert(loaded);
  return true;
}

bool TextTable::Read(const QString& path, QHash<QString, QString>& loaded) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("Text")) continue;
    const QString key = xml.attributes().value(QLatin1String("key")).toString();
    // readElementText consumes everything up to the matching end tag; a later Text with the same
    // key replaces an earlier one.
    const QString text = xml.readElementText();
    if (!key.isEmpty()) loaded.insert(key, text);
  }
  return !xml.hasError();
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
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < combo->count(); ++i) {
      const QVariant itemKey = combo->itemData(i, kItemTextKeyRole);
      if (itemKey.isValid()) combo->setItemText(i, Texts().Translate(itemKey.toString()));
    }
  }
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
  // findChildren searches recursively, so every descendant is visited, not only the direct
  // children.
  for (QWidget* child : root->findChildren<QWidget*>()) {
    ApplyOne(child);
    if (auto* menu = qobject_cast<QMenu*>(child)) ApplyMenu(menu);
  }
}

void ApplyTextsToAllWindows() {
  for (QWidget* top : QApplication::topLevelWidgets()) ApplyTexts(top);
}

}  // namespace tavlin::ui
