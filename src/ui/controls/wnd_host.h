#pragma once
// A place in a layout for a window that lives outside the layout: whenever the control is
// shown, hidden, moved or resized, the hosted window follows it (without being activated).

#include <QPointer>
#include <QWidget>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class CWndUI : public QWidget, public CustomControl {
  Q_OBJECT

 public:
  explicit CWndUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  // The window to keep over this control; nullptr detaches. The control does not own it.
  void AttachWindow(QWidget* window);
  QWidget* HostedWindow() const { return hosted_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowControl();

  QPointer<QWidget> hosted_;
};

}  // namespace tavlin::ui
