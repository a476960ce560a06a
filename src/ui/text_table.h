#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

namespace tavlin::ui {

// The language text table: text keys to the words shown in the current language.
// A control whose text is a key carries the key in its "textKey" property (its tooltip in
// "tipKey"); ApplyTexts re-applies every such text after the language changed.
class TextTable {
 public:
  // Reads a table file: <Language><Text key="...">words</Text>...</Language>.
  // A missing or broken file leaves the table as it was and returns false.
  bool Load(const QString& path);
  // Lays the table file over the texts already there (a language over the English base), so a
  // key the file lacks keeps its English words. A missing or broken file changes nothing.
  bool Overlay(const QString& path);
  void Clear() { texts_.clear(); }
  void Set(const QString& key, const QString& text) { texts_.insert(key, text); }

  bool Contains(const QString& key) const { return texts_.contains(key); }
  // The words for `key`, or the key itself when the table does not know it.
  QString Translate(const QString& key) const;
  int Size() const { return static_cast<int>(texts_.size()); }
  QList<QString> Keys() const { return texts_.keys(); }

 private:
  static bool Read(const QString& path, QHash<QString, QString>& texts);

  QHash<QString, QString> texts_;
};

// The process-wide table the toolkit translates with.
TextTable& Texts();

inline constexpr char kTextKeyProperty[] = "textKey";
inline constexpr char kTipKeyProperty[] = "tipKey";
// A combo item whose text is a key keeps the key in this item role.
inline constexpr int kItemTextKeyRole = Qt::UserRole + 1;

// Re-applies the text and tooltip of every control under `root` (root included) that
// carries a key, and the items of its combos that keep one.
void ApplyTexts(QWidget* root);
// Re-applies the texts of every top-level window.
void ApplyTextsToAllWindows();

}  // namespace tavlin::ui
