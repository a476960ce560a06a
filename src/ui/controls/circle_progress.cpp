/*
 * Paints a QProgressBar as three stacked layers: a full disc in the background colour, a pie slice
 * in the foreground colour for the filled share, and an inner disc that covers the slice's centre
 * and leaves a ring. Colours come from layout attributes or from the setters, and each setter
 * repaints.
 */
#include "ui/controls/circle_progress.h"

#include <QPainter>

#include "ui/controls/geometry_rules.h"
#include "ui/controls/skin_colour.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

// Qt measures angles counter-clockwise from three o'clock in sixteenths of a degree; the ring
// starts at six o'clock and grows clockwise.
constexpr int kBottom = -90 * 16;

}  // namespace

CCircleProgressUI::CCircleProgressUI(QWidget* parent)
    : QProgressBar(parent), bkColour_(palette::kTrack), foreColour_(palette::kAccent) {
  setTextVisible(false);
}

QString CCircleProgressUI::GetClass() const { return QStringLiteral("CircleProgress"); }

bool CCircleProgressUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  // The value is parsed once before the name is checked. An unparseable colour leaves the current
  // one, but the attribute still counts as handled.
  const auto colour = ParseSkinColour(value);
  if (key == QLatin1String("bkcolor")) {
    if (colour) SetBkColor(*colour);
  } else if (key == QLatin1String("forecolor")) {
    if (colour) SetForeColor(*colour);
  } else if (key == QLatin1String("innercolor")) {
    if (colour) SetInnerColor(*colour);
  } else {
    return false;
  }
  return true;
}

void CCircleProgressUI::SetBkColor(QRgb colour) {
  bkColour_ = colour;
  update();
}

void CCircleProgressUI::SetForeColor(QRgb colour) {
  foreColour_ = colour;
  update();
}

void CCircleProgressUI::SetInnerColor(QRgb colour) {
  innerColour_ = colour;
  update();
}

bool CCircleProgressUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QProgressBar::event(event);
}

void CCircleProgressUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The widget rectangle is used as it is, so a control that is not square shows an ellipse.
  const QRect disc = rect();
  painter.setBrush(QColor::fromRgba(bkColour_));
  painter.drawEllipse(disc);

  // RingSweepDegrees turns the value within minimum..maximum into degrees. The result is scaled to
  // sixteenths and negated so the slice grows clockwise: 90 reaches nine o'clock.
  const int sweep = RingSweepDegrees(value(), minimum(), maximum());
  if (sweep > 0) {
    painter.setBrush(QColor::fromRgba(foreColour_));
    painter.drawPie(disc, kBottom, -sweep * 16);
  }
  painter.setBrush(QColor::fromRgba(innerColour_));
  // Drawn last so it hides the middle of the slice, leaving a ring kRingWidth pixels wide on every
  // side.
  painter.drawEllipse(disc.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
}

}  // namespace tavlin::ui
