/*
 * Draws a top view of the mouse and keeps its key, light and logo buttons over the matching spots.
 * MouseRect picks the largest centred rectangle inside an 8-pixel margin whose height is 1.6 times
 * its width. Every drawn point and every button centre is a fraction of that rectangle, converted
 * by At, so the drawing and the buttons scale together. PlaceButtons runs after each show and each
 * resize and finds its buttons by object name. paintEvent draws the shadow, shell, seams, wheel
 * and lettering from the same rectangle.
 */
#include "products/mouse/ui/mouse_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "files/storage.h"
#include "products/mouse/ui/mouse_picture_places.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::devices {
namespace {
constexpr qreal kAspect = 1.6;  // height over width of the mouse's area
constexpr int kKeySize = 24;
constexpr int kLightSize = 14;
constexpr qreal kMargin = 8;

constexpr int kLogoSize = 30;
constexpr char kLogoName[] = "mouse_logo_light";

// Converts a fractional place to widget coordinates; in the rectangle (40, 8, 200, 320), the place
// {0.5, 0.13} maps to (140, 49.6).
QPointF At(const QRectF& area, PicturePlace place) {
  return {area.left() + area.width() * place.x, area.top() + area.height() * place.y};
}

void Place(QWidget* button, QPointF centre, int size) {
  button->setFixedSize(size, size);
  // Centres the button by moving it back half its size and truncating to whole pixels; a 24-pixel
  // key centred at (140, 49.6) lands at (128, 37).
  button->move(static_cast<int>(centre.x() - size / 2.0), static_cast<int>(centre.y() - size / 2.0));
}

// The body seen from above: narrow at the front, widest behind the middle, a round tail.
QPainterPath BodyPath(const QRectF& a) {
  // Points of the outline are given as fractions of the rectangle, the same units as the place
  // tables, so the light places follow the edge of this path.
  const auto p = [&a](qreal x, qreal y) { return At(a, {x, y}); };
  QPainterPath body(p(0.50, 0.02));
  body.cubicTo(p(0.78, 0.02), p(0.86, 0.12), p(0.86, 0.30));
  body.cubicTo(p(0.87, 0.55), p(0.90, 0.80), p(0.70, 0.94));
  body.cubicTo(p(0.58, 0.99), p(0.42, 0.99), p(0.30, 0.94));
  body.cubicTo(p(0.10, 0.80), p(0.13, 0.55), p(0.14, 0.30));
  // The last curve ends at the starting point, which closes the outline.
  body.cubicTo(p(0.14, 0.12), p(0.22, 0.02), p(0.50, 0.02));
  return body;
}
}  // namespace

MousePicture::MousePicture(QWidget* parent) : ui::CSelectPanelUI(parent) {
  setObjectName(QStringLiteral("mouse_device_key_light"));
  setMinimumSize(200, 340);
}

QRectF MousePicture::MouseRect() const {
  qreal w = width() - 2 * kMargin;
  qreal h = w * kAspect;
  // Width is tried first and height limits only when it overflows; a 400x440 widget gives w = 384
  // and h = 614.4 > 424, so h becomes 424 and w becomes 265.
  if (h > height() - 2 * kMargin) {
    h = height() - 2 * kMargin;
    w = h / kAspect;
  }
  // Centred in both directions; in the 400x440 case the rectangle's left edge is (400 - 265) / 2 =
  // 67.5.
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void MousePicture::PlaceButtons() {
  const QRectF area = MouseRect();
  // Only direct children of this button type are placed; any other child keeps its own position.
  for (auto* button : findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
    if (button->objectName() == QLatin1String(kLogoName)) {
      Place(button, At(area, kMouseLogoPlace), kLogoSize);
      continue;
    }
    // Names that SplitNumberedName cannot split are skipped; a name split into "key_" and 3 is
    // placed at kMouseKeyPlaces[3].
    const auto name = profiles::SplitNumberedName(button->objectName().toStdString());
    if (!name) continue;
    const auto number = static_cast<std::size_t>(name->second);
    // A number past the end of its table leaves that button where it is.
    const bool key = name->first == "key_" && number < kMouseKeyPlaces.size();
    const bool light = name->first == "light_" && number < kMouseLightPlaces.size();
    if (!key && !light) continue;
    Place(button, At(area, key ? kMouseKeyPlaces[number] : kMouseLightPlaces[number]),
          key ? kKeySize : kLightSize);
  }
}

void MousePicture::showEvent(QShowEvent* event) {
  ui::CSelectPanelUI::showEvent(event);
  // Placing on show as well as on resize means the buttons are positioned even when showing brings
  // no resize.
  PlaceButtons();
}

void MousePicture::resizeEvent(QResizeEvent* event) {
  ui::CSelectPanelUI::resizeEvent(event);
  PlaceButtons();
}

void MousePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF a = MouseRect();
  const QPainterPath body = BodyPath(a);
  // Shadow and shell.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  // The shadow is the body shifted 8 pixels down at alpha 90, drawn first so the shell covers all
  // of it except the lower edge.
  painter.drawPath(body.translated(0, 8));
  QLinearGradient shell(a.topLeft(), a.bottomRight());
  shell.setColorAt(0, QColor(0x2a, 0x30, 0x3a));
  shell.setColorAt(1, QColor(0x17, 0x1b, 0x21));
  painter.setBrush(shell);
  painter.setPen(QPen(QColor(0x3a, 0x43, 0x50), 1.5));
  painter.drawPath(body);
  // The seams of the two buttons and the wheel.
  painter.setPen(QPen(QColor(0x0f, 0x12, 0x16), 2));
  // The centre seam is split around the wheel band; the wheel drawn afterwards covers the overlap
  // from 0.06 to 0.08.
  painter.drawLine(At(a, {0.50, 0.02}), At(a, {0.50, 0.08}));
  painter.drawLine(At(a, {0.50, 0.20}), At(a, {0.50, 0.25}));
  QPainterPath seam(At(a, {0.14, 0.27}));
  // The curve runs from edge to edge at 0.27 and bows up toward 0.22, marking where the buttons
  // end and the palm begins.
  seam.quadTo(At(a, {0.50, 0.22}), At(a, {0.86, 0.27}));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(seam);
  painter.setPen(QPen(QColor(0x3a, 0x43, 0x50), 1));
  painter.setBrush(QColor(0x0f, 0x12, 0x16));
  const QPointF wheel = At(a, {0.50, 0.13});
  // The wheel is 12% of the width and 14% of the height, centred on key 2's place so the wheel
  // button sits on it.
  painter.drawRoundedRect(QRectF(wheel.x() - a.width() * 0.06, wheel.y() - a.height() * 0.07,
                                 a.width() * 0.12, a.height() * 0.14), 6, 6);
  // The brand on the palm.
  painter.setPen(QColor(0x4f, 0x56, 0x62));
  QFont font = painter.font();
  // A 264-pixel-wide rectangle gives 16-pixel text; narrow pictures never go below 10.
  font.setPixelSize(std::max(10, static_cast<int>(a.width() / 16)));  // the skin sizes fonts in pixels
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  painter.setFont(font);
  // The text band runs from 78% to 86% of the height, below the logo at 61%.
  painter.drawText(QRectF(a.left(), a.top() + a.height() * 0.78, a.width(), a.height() * 0.08), Qt::AlignCenter,
                   QStringLiteral("CORVANTA"));
}

}  // namespace tavlin::devices
