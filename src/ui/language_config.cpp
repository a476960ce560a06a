/*
 * Reads the language list and picks rows from it by locale. Rows keep file order, so their
 * positions serve as language indexes. All matching compares the language part of a locale, the
 * text before the first '_' ("zh_CN" gives "zh").
 */
#include "ui/language_config.h"

#include <QDir>
#include <QFileInfo>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::app {

namespace json = profiles::json;

std::vector<LanguageRow> ReadLanguageConfig(const std::filesystem::path& path) {
  const Json::Value languages = json::Member(profiles::ReadJson(path), "Language");
  std::vector<LanguageRow> rows;
  for (Json::ArrayIndex i = 0; i < json::Length(languages); ++i) {
    const Json::Value& language = json::Element(languages, i);
    rows.push_back({static_cast<int>(json::Int32(json::Member(language, "Language_ID"))),
                    QString::fromStdString(json::Text(json::Member(language, "Language_name"))),
                    QString::fromStdString(json::Text(json::Member(language, "Language_file"))),
                    QString::fromStdString(json::Text(json::Member(language, "Language_text")))});
  }
  return rows;
}

namespace {
QString LanguageOf(const QString& localeName) { return localeName.section(QLatin1Char('_'), 0, 0); }

bool IsEnglishTable(const LanguageRow& row) { return row.file == QLatin1String(kEnglishTableFile); }
}  // namespace

bool HasOwnTable(const LanguageRow& row, const QString& languageFolder) {
  // A row that names the English table under a non-English locale, such as zh_CN with lan_en.xml,
  // never counts as having its own table, even though that file exists.
  if (IsEnglishTable(row) && LanguageOf(row.name) != QLatin1String("en")) return false;
  return QFileInfo(QDir(languageFolder).filePath(row.file)).isFile();
}

int EnglishIndex(const std::vector<LanguageRow>& rows) {
  int firstEnglishTable = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsEnglishTable(rows[i])) continue;
    if (LanguageOf(rows[i].name) == QLatin1String("en")) return static_cast<int>(i);
    // The first English-table row is only the fallback; a later row with an English locale still
    // returns at once.
    if (firstEnglishTable < 0) firstEnglishTable = static_cast<int>(i);
  }
  return firstEnglishTable;
}

int IndexForLocale(const std::vector<LanguageRow>& rows, const QString& localeName,
                   const QString& languageFolder) {
  const QString language = LanguageOf(localeName);
  if (language.isEmpty()) return -1;
  int sameLanguage = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const LanguageRow& row = rows[i];
    if (LanguageOf(row.name) != language) continue;
    // English rows skip the table check, so an English locale can match a row whose file is
    // absent.
    if (language != QLatin1String("en") && !HasOwnTable(row, languageFolder)) continue;
    // An exact locale match wins; otherwise the first row of the same language does. Against rows
    // zh_CN and zh_TW, "zh_TW" returns 1 and "zh_HK" returns 0.
    if (row.name == localeName) return static_cast<int>(i);
    if (sameLanguage < 0) sameLanguage = static_cast<int>(i);
  }
  return sameLanguage;
}

}  // namespace tavlin::app
