#pragma once

#include <QDialog>
#include <QString>

#include "ui/notifier.h"

namespace tavlin::app {

// The program's message box (layout "XML_MSG"): a title, a message and confirm/cancel.
// Its result is 1 when the user confirmed and 0 in every other case.
class CMsgWnd : public QDialog {
  Q_OBJECT
 public:
  explicit CMsgWnd(QWidget* owner = nullptr);

  // Null or empty texts keep the layout's. With `isKey` the message is a language key.
  void SetTitle(const QString& title);
  void SetMessage(const QString& text, bool isKey);
  // 0: confirm alone; 1: confirm and cancel; other values keep the layout's buttons.
  void SetButtons(int buttons);
  // Accepts 48, 72, 96, 120, 144, 168 and 192 (others become 96) and scales all windows
  // to it; setting the value the box already has changes nothing.
  void SetDpi(int dpi);
  int Dpi() const { return dpi_; }
  QWidget* Root() const { return root_; }

 private:
  void OnNotify(const ui::Notification& n);
  ui::Notifier notifier_;
  QWidget* root_ = nullptr;
  int dpi_ = 96;
};

// Shows a modal message box and returns its result (1 confirmed, 0 otherwise).
unsigned ShowMessageBox(QWidget* owner, const QString& title, const QString& text, int dpi, bool textIsKey,
                        int buttons);

}  // namespace tavlin::app
