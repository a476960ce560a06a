// The profile strip's conversations with the user: file dialogs, the reset confirmation and
// the messages. The program uses the shell's dialogs and message box; tests answer instead.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace tavlin::profiles::ui {

inline constexpr char kProfileFileFilter[] = "Profile Files(*.json)";

class ProfileStripPrompts {
 public:
  virtual ~ProfileStripPrompts() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseImportFile(QWidget* owner) = 0;
  virtual std::optional<QString> ChooseExportFile(QWidget* owner) = 0;
  // Confirm and cancel with the text of a language key; true when confirmed.
  virtual bool Confirm(QWidget* owner, const QString& textKey) = 0;
  // A message with a confirm button: a language key, or words already translated.
  virtual void Tell(QWidget* owner, const QString& text, bool textIsKey) = 0;
};

// The shell's open and save dialogs and its message box. The dialogs offer the files of `filter`
// (other pages' files: "Macro Files(*.mac)" ...).
class DialogPrompts : public ProfileStripPrompts {
 public:
  explicit DialogPrompts(QString filter = QString::fromLatin1(kProfileFileFilter))
      : filter_(std::move(filter)) {}
  std::optional<QString> ChooseImportFile(QWidget* owner) override;
  std::optional<QString> ChooseExportFile(QWidget* owner) override;
  bool Confirm(QWidget* owner, const QString& textKey) override;
  void Tell(QWidget* owner, const QString& text, bool textIsKey) override;

 private:
  QString filter_;
};

}  // namespace tavlin::profiles::ui
