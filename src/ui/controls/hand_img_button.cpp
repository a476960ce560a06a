/*
 * A picture button whose only attribute, matched without regard to case, is handimage. Each change
 * repaints the button, and paintEvent hands the stored drawing text to PaintWithPicture.
 */
#include "ui/controls/hand_img_button.h"

namespace tavlin::ui {

CHandImgButtonUI::CHandImgButtonUI(QWidget* parent) : PictureButtonBase(parent) {}

QString CHandImgButtonUI::GetClass() const { return QStringLiteral("HandImgButton"); }

bool CHandImgButtonUI::SetAttribute(const QString& name, const QString& value) {
  if (name.compare(QLatin1String("handimage"), Qt::CaseInsensitive) != 0) return false;
  SetHandImage(value);
  return true;
}

void CHandImgButtonUI::SetHandImage(const QString& drawingText) {
  handImage_ = drawingText;
  update();
}

void CHandImgButtonUI::paintEvent(QPaintEvent*) { PaintWithPicture(handImage_); }

}  // namespace tavlin::ui
