#pragma once

#include <QString>
#include <filesystem>
#include <vector>

namespace tavlin::app {

// One language of "Language.config"; its position in the file is the language index.
struct LanguageRow {
  int id = 0;        // "Language_ID", the number kept in the settings
  QString name;      // "Language_name", a locale name such as "zh_CN"
  QString file;      // "Language_file", the text table in the Language folder
  QString textKey;   // "Language_text", the key of the language's own name
};

// The rows of "Language.config"; none when the file is missing or broken.
std::vector<LanguageRow> ReadLanguageConfig(const std::filesystem::path& path);

// The shipped English table: the base every other table is laid over.
inline constexpr char kEnglishTableFile[] = "lan_en.xml";

// The index of the row of the English table with an English locale name (else the first row of the
// English table); -1 when there is none.
int EnglishIndex(const std::vector<LanguageRow>& rows);

// Whether the language of `row` has a table of its own in `languageFolder`: rows that borrow the
// English table stand for English only, so a list of languages offers these rows alone.
bool HasOwnTable(const LanguageRow& row, const QString& languageFolder);

// The row whose locale name fits `localeName` ("zh_CN", or just its language "zh") and whose own
// table is present in `languageFolder`; -1 when no such row exists. A row that only borrows the
// English table fits English locales alone.
int IndexForLocale(const std::vector<LanguageRow>& rows, const QString& localeName,
                   const QString& languageFolder);

}  // namespace tavlin::app
