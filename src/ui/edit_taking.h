#pragma once
// When a typed value is taken. Pages apply an edit's text on "killfocus"; users also press Enter
// and expect the value to apply. Enter therefore takes the text as leaving the field does, and
// leaving right after Enter (nothing typed since) does not take the same text a second time.

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

namespace tavlin::ui {

class EditTaking : public QObject {
  Q_OBJECT
 public:
  using Take = std::function<void(QWidget* edit)>;

  // Calls `take` when `edit` loses the focus or, unless it is read-only, on Enter; once per
  // stretch of typing. `take` runs on the UI thread; the watch ends with the edit.
  static void Watch(QWidget* edit, Take take);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EditTaking(QWidget* edit, Take take);
  void TakeOnce();
  QWidget* edit_;
  Take take_;
  bool taken_ = false;
};

}  // namespace tavlin::ui
