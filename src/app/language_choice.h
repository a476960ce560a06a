#pragma once

#include <QString>
#include <vector>

#include "ui/language_config.h"

namespace tavlin::app {

// Where the languages come from and where the choice is kept.
struct LanguagePlaces {
  QString configFile;      // "Language.config"
  QString languageFolder;  // the folder of the text tables
  QString settingsFile;    // the settings file; empty: the program's own settings
};

// The language of every text: reads the saved choice, lays the chosen table over the English one
// and re-texts every window.
class LanguageChoice {
 public:
  LanguageChoice(LanguagePlaces places, QString systemLocale);

  // The saved language ("LANGUAGE" holds its "Language_ID"); without one, the language of the
  // system's locale when we have a table for it, else English.
  int SavedIndex() const;
  // Makes language `index` current: the English table with the language's table over it (a
  // missing or broken table leaves English), every window re-texted, the choice saved. Nothing
  // happens when `index` is already current or is no language.
  bool Apply(int index);
  int Current() const { return current_; }
  const std::vector<LanguageRow>& Rows() const { return rows_; }

 private:
  void LoadTables(const LanguageRow& row) const;
  void Save(int id) const;

  LanguagePlaces places_;
  QString systemLocale_;
  std::vector<LanguageRow> rows_;
  int current_ = -1;
};

inline constexpr char kLanguageSetting[] = "LANGUAGE";

}  // namespace tavlin::app
