/*
 * Keeps an unowned hosted widget over this control. Attaching, and each show, hide, move and
 * resize event, runs FollowControl, which copies the control's screen position, size and
 * visibility onto the hosted widget. Because hosted_ is a QPointer, a destroyed window reads as
 * null and is left alone.
 */
#include "ui/controls/wnd_host.h"

namespace tavlin::ui {

CWndUI::CWndUI(QWidget* parent) : QWidget(parent) {}

QString CWndUI::GetClass() const { return QStringLiteral("Wnd"); }

bool CWndUI::SetAttribute(const QString&, const QString&) { return false; }

void CWndUI::AttachWindow(QWidget* window) {
  hosted_ = window;
  if (hosted_) {
    // Keeps the hosted window from taking the focus each time FollowControl shows it.
    hosted_->setAttribute(Qt::WA_ShowWithoutActivating);
    FollowControl();
  }
}

bool CWndUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QWidget::event(event);
}

void CWndUI::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FollowControl();
}

void CWndUI::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FollowControl();
}

void CWndUI::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowControl();
}

void CWndUI::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowControl();
}

void CWndUI::FollowControl() {
  if (!hosted_) return;
  // A child of another widget is placed in its parent's coordinates, a window on the screen.
  const QPoint global = mapToGlobal(QPoint(0, 0));
  QWidget* hostParent = hosted_->isWindow() ? nullptr : hosted_->parentWidget();
  const QPoint origin = hostParent ? hostParent->mapFromGlobal(global) : global;
  hosted_->setGeometry(QRect(origin, size()));
  hosted_->setVisible(isVisible());
}

}  // namespace tavlin::ui
