/*
 * Chooses, loads and keeps the interface language. The constructor reads the language rows from
 * the config file once. SavedIndex picks an index from the stored setting, then the system locale,
 * then English. Apply loads the text tables, saves the row's id and re-texts every top-level
 * window. Because current_ starts at -1, the first Apply with any valid index always runs.
 */
#include "app/language_choice.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <algorithm>
#include <memory>

#include "ui/text_table.h"

Q_LOGGING_CATEGORY(lcLanguage, "tavlin.language", QtWarningMsg)

namespace tavlin::app {

namespace {
std::unique_ptr<QSettings> OpenSettings(const QString& file) {
  // An empty path uses the application's default settings location; any other path is opened as an
  // INI file.
  if (file.isEmpty()) return std::make_unique<QSettings>();
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}
}  // namespace

LanguageChoice::LanguageChoice(LanguagePlaces places, QString systemLocale)
    : places_(std::move(places)),
      systemLocale_(std::move(systemLocale)),
      rows_(ReadLanguageConfig(QFile::encodeName(places_.configFile).toStdString())) {}

int LanguageChoice::SavedIndex() const {
  const QVariant saved = OpenSettings(places_.settingsFile)->value(QLatin1String(kLanguageSetting));
  bool isNumber = false;
  const int id = saved.toInt(&isNumber);
  // The setting holds a row id, not an index, so each row is searched. An id that no row has falls
  // through to the locale.
  if (saved.isValid() && isNumber) {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].id == id) return static_cast<int>(i);
  }
  // First start: the system's language when we speak it.
  if (const int local = IndexForLocale(rows_, systemLocale_, places_.languageFolder); local >= 0) return local;
  // A negative EnglishIndex is raised to 0, so the first row is chosen. With no rows at all this
  // still returns 0, which Apply then rejects.
  return std::max(EnglishIndex(rows_), 0);
}

bool LanguageChoice::Apply(int index) {
  if (index == current_ || index < 0 || static_cast<size_t>(index) >= rows_.size()) return false;
  current_ = index;
  const LanguageRow& row = rows_[static_cast<size_t>(index)];
  LoadTables(row);
  Save(row.id);
  ui::ApplyTextsToAllWindows();
  // Texts a window puts together from pieces are built again on Qt's own language event.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QEvent changed(QEvent::LanguageChange);
    QCoreApplication::sendEvent(top, &changed);
  }
  return true;
}

void LanguageChoice::LoadTables(const LanguageRow& row) const {
  const QDir folder(places_.languageFolder);
  // English is always loaded first as the base, so keys the chosen table lacks keep their English
  // text.
  if (!ui::Texts().Load(folder.filePath(QLatin1String(kEnglishTableFile))))
    qCWarning(lcLanguage) << "the English text table is missing or broken in" << places_.languageFolder;
  if (row.file == QLatin1String(kEnglishTableFile)) return;
  if (!ui::Texts().Overlay(folder.filePath(row.file)))
    qCWarning(lcLanguage) << "text table" << row.file << "is missing or broken: English is shown";
}

void LanguageChoice::Save(int id) const {
  const std::unique_ptr<QSettings> settings = OpenSettings(places_.settingsFile);
  settings->setValue(QLatin1String(kLanguageSetting), id);
  settings->sync();
}

}  // namespace tavlin::app
