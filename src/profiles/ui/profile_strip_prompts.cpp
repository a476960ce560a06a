#include "profiles/ui/profile_strip_prompts.h"

#include "app/file_dialogs.h"
#include "app/main_wnd.h"
#include "app/message_box.h"

namespace tavlin::profiles::ui {

namespace {
constexpr int kConfirmOnly = 0;
constexpr int kConfirmAndCancel = 1;

// Message boxes follow the main window's scale.
int DpiOf(QWidget* owner) {
  if (owner) {
    if (const auto* main = qobject_cast<const app::CMainWnd*>(owner->window())) return main->Dpi();
  }
  return 96;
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
