/*
 * Shows one drawing text on a translucent widget and repaints only when the text changes. When
 * DrawImageText finds nothing to draw, it hands the picture's base name to the optional fallback
 * painter.
 */
#include "ui/controls/skin_image_view.h"

#include <QPainter>

#include "ui/controls/skin_image.h"

namespace tavlin::ui {

SkinImageView::SkinImageView(QWidget* parent, FallbackPainter fallback)
    : QWidget(parent), fallback_(std::move(fallback)) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void SkinImageView::SetImage(const QString& drawingText) {
  if (image_ == drawingText) return;
  image_ = drawingText;
  update();
}

void SkinImageView::paintEvent(QPaintEvent*) {
  if (image_.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (DrawImageText(painter, rect(), image_)) return;
  if (fallback_) fallback_(painter, QRectF(rect()), ImageBaseName(image_));
}

}  // namespace tavlin::ui
