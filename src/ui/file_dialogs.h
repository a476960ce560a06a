#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace tavlin::app {

// Import and export dialogs. `filter` is the caller's filter text, such as
// "Profile Files(*.json)"; every file ("*.*") can be chosen as well. Both return the chosen
// path, or nothing when the user cancelled (the caller then does nothing).
std::optional<QString> ChooseFileToOpen(QWidget* owner, const QString& filter);
std::optional<QString> ChooseFileToSave(QWidget* owner, const QString& filter);

// The dialog both of them run, not yet shown.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const QString& filter, QFileDialog::AcceptMode mode);

// The dialog's filter list: the caller's filter, then all files.
QString DialogFilters(const QString& filter);

}  // namespace tavlin::app
