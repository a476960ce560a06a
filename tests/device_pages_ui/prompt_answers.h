// The user's answers to a page's file dialogs and message boxes, and what the page told or asked.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "profiles/ui/profile_strip_prompts.h"

namespace tavlin::devices {

struct Answers : profiles::ui::ProfileStripPrompts {
  std::optional<QString> ChooseImportFile(QWidget*) override { return importFile; }
  std::optional<QString> ChooseExportFile(QWidget*) override { return exportFile; }
  bool Confirm(QWidget*, const QString& textKey) override {
    asked.push_back(textKey);
    return confirm;
  }
  void Tell(QWidget*, const QString& text, bool) override { told.push_back(text); }

  std::optional<QString> importFile;
  std::optional<QString> exportFile;
  bool confirm = true;
  std::vector<QString> asked;
  std::vector<QString> told;
};

}  // namespace tavlin::devices
