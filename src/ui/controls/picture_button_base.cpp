/*
 * Implements the shared base of the picture buttons. Hovering changes the hot state and reports
 * mouse enter and leave only while the button is enabled, and PaintWithPicture draws three layers
 * in order.
 */
#include "ui/controls/picture_button_base.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/controls/control_notifier.h"
#include "ui/controls/skin_image.h"

namespace tavlin::ui {

PictureButtonBase::PictureButtonBase(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }

bool PictureButtonBase::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QPushButton::event(event);
}

void PictureButtonBase::enterEvent(QEnterEvent* event) {
  if (isEnabled()) {
    hot_ = true;
    emit notify(notify_type::kMouseEnter, 0, 0);
    update();
  }
  QPushButton::enterEvent(event);
}

void PictureButtonBase::leaveEvent(QEvent* event) {
  if (isEnabled()) {
    hot_ = false;
    emit notify(notify_type::kMouseLeave, 0, 0);
    update();
  }
  QPushButton::leaveEvent(event);
}

void PictureButtonBase::PaintWithPicture(const QString& drawingText) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButton, option);
  DrawImageText(painter, rect(), drawingText);
  // The wash is white at alpha 18 of 255 and is drawn last, so it lies over the picture; a button
  // that is hot but disabled shows no wash.
  if (hot_ && isEnabled()) painter.fillRect(rect(), QColor(255, 255, 255, 18));
}

}  // namespace tavlin::ui
