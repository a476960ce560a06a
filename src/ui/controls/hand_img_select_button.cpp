#include "ui/controls/hand_img_select_button.h"

#include <QMouseEvent>
#include <algorithm>

#include "ui/controls/cursor_table.h"
#include "ui/controls/skin_image.h"

namespace tavlin::ui {
namespace {

PixelPoint PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Moves [low, low + length) back onto [0, extent) where it can, keeping its length.
void KeepOnPicture(int& low, int& high, int length, int extent) {
  low = std::max(0, std::min(low, extent - length));
  high = low + length;
}

}  // namespace

CHandImgSelectButtonUI::CHandImgSelectButtonUI(QWidget* parent) : PictureButtonBase(parent) {}

QString CHandImgSelectButtonUI::GetClass() const { return QStringLiteral("HandImgSelectButton"); }

bool CHandImgSelectButtonUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  if (key == QLatin1String("handimage")) {
    SetHandImage(value);
  } else if (key == QLatin1String("cursor")) {
    if (const auto shape = CursorShapeForName(value)) setCursor(*shape);
  } else {
    return false;
  }
  return true;
}

void CHandImgSelectButtonUI::SetHandImage(const QString& path) {
  const QPixmap picture = LoadSkinPixmap(path);
  if (picture.isNull()) return;
  path_ = path;
  pictureSize_ = picture.size();
  source_ = {0, 0, width(), height()};
  // A picture larger than the button shows its top left corner at natural size; a smaller one
  // fills the button.
  const bool larger = width() < pictureSize_.width() || height() < pictureSize_.height();
  drawingText_ = larger ? SourceDrawingText() : path_;
  update();
}

QString CHandImgSelectButtonUI::SourceDrawingText() const {
  return QStringLiteral("file='%1' source='%2,%3,%4,%5'")
      .arg(path_)
      .arg(source_.left)
      .arg(source_.top)
      .arg(source_.right)
      .arg(source_.bottom);
}

void CHandImgSelectButtonUI::FitSourceToButton() {
  // The shown part is as large as the button, so a resize after the picture was set (layouts
  // size the button after applying its attributes) keeps the picture at its natural size.
  if (path_.isEmpty()) return;
  KeepOnPicture(source_.left, source_.right, width(), pictureSize_.width());
  KeepOnPicture(source_.top, source_.bottom, height(), pictureSize_.height());
  const bool larger = width() < pictureSize_.width() || height() < pictureSize_.height();
  if (larger || drawingText_ != path_) drawingText_ = SourceDrawingText();
}

void CHandImgSelectButtonUI::resizeEvent(QResizeEvent* event) {
  PictureButtonBase::resizeEvent(event);
  FitSourceToButton();
}

void CHandImgSelectButtonUI::paintEvent(QPaintEvent*) { PaintWithPicture(drawingText_); }

void CHandImgSelectButtonUI::StartDrag(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  setDown(rect().contains(event->position().toPoint()));
  last_ = PointOf(event);
}

void CHandImgSelectButtonUI::mousePressEvent(QMouseEvent* event) { StartDrag(event); }

void CHandImgSelectButtonUI::mouseDoubleClickEvent(QMouseEvent* event) { StartDrag(event); }

void CHandImgSelectButtonUI::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const PixelPoint now = PointOf(event);
  if (!path_.isEmpty()) {
    source_ = PanSource(source_, last_, now, pictureSize_.width(), pictureSize_.height());
    drawingText_ = SourceDrawingText();
  }
  last_ = now;
  setDown(rect().contains(event->position().toPoint()));
  update();
}

void CHandImgSelectButtonUI::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  setDown(false);
}

}  // namespace tavlin::ui
