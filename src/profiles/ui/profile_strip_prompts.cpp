/*
 * Backs the strip's prompts with the shell's file dialogs, using the stored filter, and its
 * message boxes, sized to the owner window's DPI. Confirm shows confirm and cancel buttons and
 * returns true only when the box returns 1.
 */
#include "profiles/ui/profile_strip_prompts.h"

#include "ui/file_dialogs.h"
#include "ui/message_box.h"
#include "ui/window_metrics.h"

namespace tavlin::profiles::ui {

namespace {
constexpr int kConfirmOnly = 0;
constexpr int kConfirmAndCancel = 1;

// Message boxes follow the main window's scale.
int DpiOf(const QWidget* owner) {
  const tavlin::ui::WindowMetrics* metrics = tavlin::ui::MetricsOf(owner);
  // A widget without window metrics gets the default DPI.
  return metrics ? metrics->Dpi() : tavlin::ui::kDefaultDpi;
}
}  // namespace

std::optional<QString> DialogPrompts::ChooseImportFile(QWidget* owner) {
  return app::ChooseFileToOpen(owner, filter_);
}

std::optional<QString> DialogPrompts::ChooseExportFile(QWidget* owner) {
  return app::ChooseFileToSave(owner, filter_);
}

bool DialogPrompts::Confirm(QWidget* owner, const QString& textKey) {
  return app::ShowMessageBox(owner, QString(), textKey, DpiOf(owner), true, kConfirmAndCancel) == 1;
}

void DialogPrompts::Tell(QWidget* owner, const QString& text, bool textIsKey) {
  app::ShowMessageBox(owner, QString(), text, DpiOf(owner), textIsKey, kConfirmOnly);
}

}  // namespace tavlin::profiles::ui
