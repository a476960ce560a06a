/*
 * Builds and runs the import and export file dialogs. MakeFileDialog configures a dialog from the
 * caller's filter, and Run shows it modally and returns the first chosen path. The two public
 * choosers differ only in accept mode: open allows existing files only, while save accepts any
 * name.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace tavlin::app {

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const QString& filter, QFileDialog::AcceptMode mode) {
  auto dialog = std::make_unique<QFileDialog>(owner);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog->setNameFilter(DialogFilters(filter));
  // A saved file gets the filter's extension when the user typed none ("*.json" -> "json").
  static const QRegularExpression extension(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  // Only the first "*.ext" pattern in the filter is used; a filter with none, or an empty filter,
  // sets no default suffix.
  const QRegularExpressionMatch m = extension.match(filter);
  if (mode == QFileDialog::AcceptSave && m.hasMatch()) dialog->setDefaultSuffix(m.captured(1));
  return dialog;
}

namespace {
std::optional<QString> Run(QWidget* owner, const QString& filter, QFileDialog::AcceptMode mode) {
  const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, filter, mode);
  // A cancelled dialog and an accepted one with no selected file both yield nothing.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().constFirst();
}
}  // namespace

QString DialogFilters(const QString& filter) {
  const QString all = QStringLiteral("All Files(*.*)");
  return filter.isEmpty() ? all : filter + QStringLiteral(";;") + all;
}

std::optional<QString> ChooseFileToOpen(QWidget* owner, const QString& filter) {
  return Run(owner, filter, QFileDialog::AcceptOpen);
}

std::optional<QString> ChooseFileToSave(QWidget* owner, const QString& filter) {
  return Run(owner, filter, QFileDialog::AcceptSave);
}

}  // namespace tavlin::app
