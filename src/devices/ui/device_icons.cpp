/*
 * Draws the list item's product pictures as line art into a caller-given box. DrawDeviceIcon saves
 * the painter, sets antialiasing, a 1.6-wide pen in the caller's ink and no brush, dispatches to
 * one drawing helper per family, optionally overlays the link badge and restores the painter, so
 * the caller's pen and brush survive the badge's changes. Every helper sizes its shapes as
 * fractions of the box, so any box size works.
 */
#include "devices/ui/device_icons.h"

#include <QPainterPath>

namespace tavlin::devices {
namespace {

void DrawKeyboard(QPainter& p, const QRectF& b) {
  // The body takes the middle half of the box's height.
  const QRectF body(b.left(), b.top() + b.height() * 0.25, b.width(), b.height() * 0.5);
  p.drawRoundedRect(body, 3, 3);
  // The width is split into 8 key columns but only 7 keys are drawn, starting half a key in, which
  // leaves half a key of margin on each side; the height is split into 4 rows for 3 drawn ones. A
  // 30-wide body gives keyW 3.75, so the first key starts at left + 2.875 and is 1.75 wide.
  const qreal keyW = body.width() / 8.0;
  const qreal keyH = body.height() / 4.0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 7; ++col)
      p.fillRect(QRectF(body.left() + keyW * (col + 0.5) + 1, body.top() + keyH * (row + 0.5) + 1, keyW - 2,
                        keyH - 2),
                 p.pen().color());
}

void DrawMouse(QPainter& p, const QRectF& b) {
  // The body is 56% of the box width, centred, and 1 px short of the box at top and bottom; a
  // corner radius of half its width rounds both ends.
  const QRectF body(b.center().x() - b.width() * 0.28, b.top() + 1, b.width() * 0.56, b.height() - 2);
  p.drawRoundedRect(body, body.width() / 2, body.width() / 2);
  // A centre line over the top 40% and a cross line at 40% of the height mark the two buttons.
  p.drawLine(QPointF(body.center().x(), body.top()),
             QPointF(body.center().x(), body.top() + body.height() * 0.4));
  p.drawLine(QPointF(body.left(), body.top() + body.height() * 0.4),
             QPointF(body.right(), body.top() + body.height() * 0.4));
}

void DrawPad(QPainter& p, const QRectF& b) {
  const QRectF pad(b.left(), b.top() + b.height() * 0.2, b.width(), b.height() * 0.6);
  p.drawRoundedRect(pad, 4, 4);
  // A second outline 3 px inside the first, and a small dot 6 px in from the top-right corner.
  p.drawRoundedRect(pad.adjusted(3, 3, -3, -3), 2, 2);
  p.drawEllipse(QPointF(pad.right() - 6, pad.top() + 6), 1.5, 1.5);
}

void DrawHeadset(QPainter& p, const QRectF& b) {
  const QRectF arc(b.left() + b.width() * 0.15, b.top() + 1, b.width() * 0.7, b.height() * 0.9);
  // Qt measures arc angles in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the
  // ellipse as the band.
  p.drawArc(arc, 0, 180 * 16);
  const qreal cupW = b.width() * 0.18;
  const qreal cupH = b.height() * 0.4;
  const qreal cupTop = b.top() + b.height() * 0.45;
  // Each cup is centred on the band's left or right edge.
  p.drawRoundedRect(QRectF(arc.left() - cupW / 2, cupTop, cupW, cupH), 2, 2);
  p.drawRoundedRect(QRectF(arc.right() - cupW / 2, cupTop, cupW, cupH), 2, 2);
}

void DrawLinkBadge(QPainter& p, const QRectF& b, const QColor& ink) {
  // The badge's radius is 18% of the box width and it sits in the bottom-right corner.
  const qreal r = b.width() * 0.18;
  const QPointF centre(b.right() - r, b.bottom() - r);
  p.setBrush(ink);
  p.drawEllipse(centre, r, r);
  QPen pen(Qt::white, 1.4);
  p.setPen(pen);
  // The white arc starts at 30 degrees and spans 300, leaving a 60-degree gap.
  p.drawArc(QRectF(centre.x() - r * 0.6, centre.y() - r * 0.6, r * 1.2, r * 1.2), 30 * 16, 300 * 16);
}

}  // namespace

void DrawDeviceIcon(QPainter& painter, const QRectF& box, DeviceFamily family, bool synchronised,
                    const QColor& ink) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ink, 1.6));
  painter.setBrush(Qt::NoBrush);
  switch (family) {
    case DeviceFamily::Keyboard:
      DrawKeyboard(painter, box);
      break;
    case DeviceFamily::Mouse:
      DrawMouse(painter, box);
      break;
    case DeviceFamily::MousePad:
      DrawPad(painter, box);
      break;
    case DeviceFamily::Headset:
      DrawHeadset(painter, box);
      break;
  }
  // The badge uses its own fixed fill colour whatever ink the caller passed.
  if (synchronised) DrawLinkBadge(painter, box, QColor(0x2f, 0xd6, 0xa0));
  painter.restore();
}

}  // namespace tavlin::devices
