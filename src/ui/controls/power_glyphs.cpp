/*
 * Draws the power display's fallback pictures with QPainter. PaintPowerGlyph looks the name up
 * first among the battery names, then among the phone marks, then compares it with the wireless
 * logo, and calls the matching painter. The battery body is the bounds inset by the pen width,
 * with room for the nub on the right. BatteryInterior insets the body by two more pixels, so a
 * level bar drawn there sits inside the outline drawn here.
 */
#include "ui/controls/power_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

constexpr qreal kNubWidth = 3.0;
constexpr qreal kStroke = 1.5;

QRectF BatteryBody(const QRectF& bounds) {
  // For example, bounds of 30 by 14 at the origin give a body from (1.5, 1.5) to (25.5, 12.5).
  return bounds.adjusted(kStroke, kStroke, -kStroke - kNubWidth, -kStroke);
}

void PaintBatteryOutline(QPainter& p, const QRectF& bounds, QRgb stroke) {
  const QRectF body = BatteryBody(bounds);
  p.setPen(QPen(QColor::fromRgba(stroke), kStroke));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(body, 3, 3);
  // The nub is half the body's height, centred vertically, starts one pixel past the body's right
  // edge and is 2 pixels wide.
  const QRectF nub(body.right() + 1, body.center().y() - body.height() / 4, kNubWidth - 1, body.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(stroke));
  p.drawRoundedRect(nub, 1, 1);
}

void PaintBolt(QPainter& p, const QRectF& area) {
  const QPointF c = area.center();
  // The bolt is 80% of the area's height and 0.55 times as wide as it is tall; its six points
  // zigzag through the centre.
  const qreal h = area.height() * 0.8;
  const qreal w = h * 0.55;
  QPainterPath bolt;
  bolt.moveTo(c.x() + w * 0.15, c.y() - h / 2);
  bolt.lineTo(c.x() - w / 2, c.y() + h * 0.08);
  bolt.lineTo(c.x() - w * 0.02, c.y() + h * 0.08);
  bolt.lineTo(c.x() - w * 0.15, c.y() + h / 2);
  bolt.lineTo(c.x() + w / 2, c.y() - h * 0.08);
  bolt.lineTo(c.x() + w * 0.02, c.y() - h * 0.08);
  bolt.closeSubpath();
  // A thin outline in the surface colour runs around the white fill, so the bolt stands apart from
  // the battery lines beneath it.
  p.setPen(QPen(QColor::fromRgba(palette::kSurface), 1.0));
  p.setBrush(QColor(0xFF, 0xFF, 0xFF));
  p.drawPath(bolt);
}

void PaintWirelessMark(QPainter& p, const QRectF& bounds) {
  const qreal side = std::min(bounds.width(), bounds.height());
  const QRectF square(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
  const QPointF base(square.center().x(), square.bottom() - side * 0.15);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor::fromRgba(palette::kText), side * 0.11, Qt::SolidLine, Qt::RoundCap));
  // The three arcs share one centre near the bottom. Qt counts angles in sixteenths of a degree,
  // so each arc runs from 45 to 135 degrees, the top quarter of a circle.
  for (qreal radius : {side * 0.28, side * 0.52, side * 0.76}) {
    const QRectF arc(base.x() - radius, base.y() - radius, radius * 2, radius * 2);
    p.drawArc(arc, 45 * 16, 90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(palette::kText));
  // The dot sits at the arcs' common centre.
  p.drawEllipse(base, side * 0.08, side * 0.08);
}

// A phone outline; `mark` adds what tells the kinds apart.
void PaintPhone(QPainter& p, const QRectF& bounds, const QString& mark) {
  const qreal h = bounds.height() * 0.9;
  // The phone is 90% of the bounds' height, 0.56 of that wide, and centred.
  const QRectF phone(bounds.center().x() - h * 0.28, bounds.center().y() - h / 2, h * 0.56, h);
  // The no-device phone is drawn dim and dashed; a mark that is not listed gets the outline only.
  const bool none = mark == QLatin1String("none");
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor::fromRgba(none ? palette::kTextDim : palette::kText), 1.4,
                none ? Qt::DashLine : Qt::SolidLine));
  p.drawRoundedRect(phone, 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(palette::kText));
  const QPointF top(phone.center().x(), phone.top() + 2.5);
  if (mark == QLatin1String("notch")) {
    p.drawRoundedRect(QRectF(top.x() - phone.width() * 0.2, phone.top() + 1.5, phone.width() * 0.4, 2.0), 1,
                      1);
  } else if (mark == QLatin1String("dot")) {
    p.drawEllipse(top + QPointF(0, 0.5), 1.2, 1.2);
  } else if (mark == QLatin1String("bar")) {
    p.drawRect(QRectF(phone.left() + 2, phone.bottom() - 3.5, phone.width() - 4, 1.2));
  }
}

void PaintBatteryState(QPainter& p, const QRectF& bounds, const QString& name) {
  const bool wirelessCharging = name == QLatin1String("wuxian_powering");
  if (wirelessCharging) {
    // The level bar is hidden while charging through the air: show the battery filling.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(palette::kBatteryGood));
    // The fill is drawn before the outline, so the outline's stroke covers the fill's edges.
    p.drawRoundedRect(BatteryInterior(bounds), 1.5, 1.5);
  }
  // Only the charged state, "power", gets a coloured outline.
  PaintBatteryOutline(p, bounds, name == QLatin1String("power") ? palette::kBatteryGood : palette::kText);
  // Both charging states carry the bolt.
  if (wirelessCharging || name == QLatin1String("powering")) PaintBolt(p, BatteryBody(bounds));
}

struct PhoneMark {
  const char* name;
  const char* mark;
};
// Each name is the base name of a phone picture, and its mark selects the detail PaintPhone draws.
constexpr std::array<PhoneMark, 4> kPhoneMarks{{
    {"Phone_type_iphone", "notch"},
    {"Phone_type_samsung", "dot"},
    {"Phone_type_other", "bar"},
    {"Phone_type_no_device", "none"},
}};

// The four base names of the battery pictures, covering every charge-state picture.
constexpr std::array<const char*, 4> kBatteryNames{"powered", "powering", "power", "wuxian_powering"};

}  // namespace

QRectF BatteryInterior(const QRectF& bounds) { return BatteryBody(bounds).adjusted(2, 2, -2, -2); }

bool PaintPowerGlyph(QPainter& painter, const QRectF& bounds, const QString& name) {
  for (const char* battery : kBatteryNames) {
    if (name == QLatin1String(battery)) {
      PaintBatteryState(painter, bounds, name);
      return true;
    }
  }
  for (const PhoneMark& phone : kPhoneMarks) {
    if (name == QLatin1String(phone.name)) {
      PaintPhone(painter, bounds, QLatin1String(phone.mark));
      return true;
    }
  }
  if (name == QLatin1String("wuxian_logo")) {
    PaintWirelessMark(painter, bounds);
    return true;
  }
  // An unknown name draws nothing.
  return false;
}

}  // namespace tavlin::ui
