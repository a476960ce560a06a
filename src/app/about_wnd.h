#pragma once

#include <QDialog>

#include "ui/notifier.h"

namespace tavlin::app {

// The About window (layout "AboutWnd.xml"): the program's name, its version line and a close
// button.
class CAboutWnd : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutWnd(QWidget* owner = nullptr);
  // "software_rev_text" in the current language followed by the program's version.
  void SetVersionLine();
  QWidget* Root() const { return root_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void OnNotify(const ui::Notification& n);
  void ShowMaxRestore();
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
};

// The version text shown after the translated label: "V" and the build's version.
QString ProgramVersionText();

}  // namespace tavlin::app
