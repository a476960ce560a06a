// The shipped text tables: every language table has exactly the English table's keys, keeps the
// placeholders the program fills in, and every key the skin asks for exists.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <string>

#include "ui/language_config.h"
#include "ui/text_table.h"

namespace tavlin::app {
namespace {

// The folder of the shipped tables; kConfig is passed to ReadLanguageConfig as a path.
const QString kLanguageFolder = QStringLiteral(TAVLIN_SOURCE_DIR "/data/Language/");
const char kConfig[] = TAVLIN_SOURCE_DIR "/data/DefaultData/Language.config";

// A failed load is recorded as a non-fatal failure, and the empty table is still returned, so the
// remaining checks in the caller keep running.
ui::TextTable Table(const QString& file) {
  ui::TextTable table;
  EXPECT_TRUE(table.Load(kLanguageFolder + file)) << file.toStdString() << " is missing or broken";
  return table;
}

// A set allows the set differences the key comparisons use.
QSet<QString> KeysOf(const ui::TextTable& table) {
  const QList<QString> keys = table.Keys();
  return {keys.begin(), keys.end()};
}

// Sorting gives failure messages a stable order.
QStringList Sorted(const QSet<QString>& set) {
  QStringList list(set.begin(), set.end());
  list.sort();
  return list;
}

// For failure messages: "a, b, c".
std::string Listed(const QSet<QString>& set) { return Sorted(set).join(QStringLiteral(", ")).toStdString(); }

// The tables Language.config names, other than the English one.
QStringList OtherTables() {
  // A set, so that a file named by several rows is checked once.
  QSet<QString> files;
  for (const LanguageRow& row : ReadLanguageConfig(kConfig))
    if (row.file != QLatin1String(kEnglishTableFile)) files.insert(row.file);
  return Sorted(files);
}

// The config must have rows, including an English one (EnglishIndex at least 0) and at least one
// other table, and each other table file must exist in the shipped folder.
TEST(TextTables, LanguageConfigNamesASecondLanguageWhoseTableIsShipped) {
  const std::vector<LanguageRow> rows = ReadLanguageConfig(kConfig);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(EnglishIndex(rows), 0);
  EXPECT_FALSE(OtherTables().isEmpty());
  for (const QString& file : OtherTables())
    EXPECT_TRUE(QFile::exists(kLanguageFolder + file)) << file.toStdString();
}

TEST(TextTables, EveryLanguageHasExactlyTheEnglishKeys) {
  const QSet<QString> english = KeysOf(Table(QLatin1String(kEnglishTableFile)));
  ASSERT_FALSE(english.isEmpty());
  for (const QString& file : OtherTables()) {
    const QSet<QString> other = KeysOf(Table(file));
    // The differences are compared as text with "", so a failure prints the keys themselves.
    // english - other gives keys the translation lacks, and other - english gives keys it has in
    // excess.
    EXPECT_EQ(Listed(english - other), "") << "keys missing from " << file.toStdString();
    EXPECT_EQ(Listed(other - english), "") << "keys only in " << file.toStdString();
  }
}

// "%1", "%d", "%s": a translation that drops or adds one shows a wrong number or none.
QStringList Placeholders(const QString& text) {
  // Matches a percent sign followed by one digit, d or s; the expression is static, so it is
  // compiled once. "%2 of %1" yields "%1 %2" after sorting, so a translation may reorder
  // placeholders but not drop or add one.
  static const QRegularExpression placeholder(QStringLiteral("%(\\d|d|s)"));
  QStringList found;
  // captured() with no argument is the whole match, e.g. "%1".
  for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
  found.sort();
  return found;
}

TEST(TextTables, TranslationsKeepThePlaceholdersAndAreNotEmpty) {
  const ui::TextTable english = Table(QLatin1String(kEnglishTableFile));
  for (const QString& file : OtherTables()) {
    const ui::TextTable other = Table(file);
    for (const QString& key : english.Keys()) {
      if (!other.Contains(key)) continue;  // reported by the test above
      EXPECT_EQ(Placeholders(other.Translate(key)).join(u' ').toStdString(),
                Placeholders(english.Translate(key)).join(u' ').toStdString())
          << file.toStdString() << " " << key.toStdString();
      // A translation must be empty exactly when the English text is empty.
      EXPECT_EQ(other.Translate(key).isEmpty(), english.Translate(key).isEmpty())
          << file.toStdString() << " " << key.toStdString();
    }
  }
}

// The keys the layouts and menus give their controls: "textKey" and "tipKey" properties, menu
// items' textKey attributes, and the items of the key assignment page's combos.
QSet<QString> KeysTheSkinUses() {
  QSet<QString> keys;
  // Walks every .ui and .xml file under the skin folder, subfolders included.
  QDirIterator files(QStringLiteral(TAVLIN_SOURCE_DIR "/skin"), {QStringLiteral("*.ui"), QStringLiteral("*.xml")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // Only in the key assignment layout are the texts of combo items keys; elsewhere item texts
    // are taken as literal.
    const bool itemsAreKeys = file.fileName().endsWith(QLatin1String("KeySetControl.ui"));
    QXmlStreamReader xml(&file);
    QString property;
    // Counts the item elements that are still open, so item texts are recognised even inside
    // nested items.
    int itemDepth = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      // End tags are handled before non-start tokens are skipped; otherwise the depth would never
      // decrease.
      if (xml.isEndElement() && xml.name() == QLatin1String("item")) --itemDepth;
      if (!xml.isStartElement()) continue;
      if (xml.name() == QLatin1String("item")) ++itemDepth;
      // A textKey attribute on any element counts, which covers the menu items.
      const QString textKey = xml.attributes().value(QLatin1String("textKey")).toString();
      if (!textKey.isEmpty()) keys.insert(textKey);
      // Remembers the last property name, so that its string child can be judged: <property
      // name="tipKey"><string>closebtn_tip</string></property> adds closebtn_tip.
      if (xml.name() == QLatin1String("property")) property = xml.attributes().value(QLatin1String("name")).toString();
      if (xml.name() != QLatin1String("string")) continue;
      const bool keyed = property == QLatin1String("textKey") || property == QLatin1String("tipKey") ||
                         (itemsAreKeys && itemDepth > 0 && property == QLatin1String("text"));
      if (keyed) keys.insert(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << file.fileName().toStdString();
  }
  // The key of each language row is also shown, so it is added to the set.
  for (const LanguageRow& row : ReadLanguageConfig(kConfig)) keys.insert(row.textKey);
  return keys;
}

TEST(TextTables, EveryKeyTheSkinUsesIsInTheEnglishTable) {
  const QSet<QString> used = KeysTheSkinUses();
  // These two known keys prove that the scan found the skin's keys at all; an empty set would pass
  // the subset check below without testing anything.
  ASSERT_TRUE(used.contains(QStringLiteral("caption_title_text")));
  ASSERT_TRUE(used.contains(QStringLiteral("skin_reset_text")));
  EXPECT_EQ(Listed(used - KeysOf(Table(QLatin1String(kEnglishTableFile)))), "");
}

}  // namespace
}  // namespace tavlin::app
