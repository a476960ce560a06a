/*
 * Paints a headset outline and positions the light buttons around it. Cups computes both ear-cup
 * rectangles from the widget size. paintEvent draws the band and cups from those rectangles, and
 * PlaceLights moves each "light_N" child onto the same geometry. Placement is redone on every show
 * and resize, so the buttons follow the drawing.
 */
#include "products/headset/ui/headset_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "files/storage.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::headset {
namespace {
constexpr int kLightSize = 20;
constexpr int kLightsPerCup = 6;
constexpr int kBandLight = 12;
}  // namespace

HeadsetPicture::HeadsetPicture(QWidget* parent) : ui::CSelectPanelUI(parent) {
  setObjectName(QStringLiteral("device_light_panel"));
  setMinimumSize(300, 220);
}

// At the 520×360 size hint: size = min(156, 180) = 156, top = 151.2 and gap = 260 − 202.8 = 57.2.
// That gives a left cup at x 57.2, a right cup at x 306.8, and a height of 179.4 for each.
std::pair<QRectF, QRectF> HeadsetPicture::Cups() const {
  const qreal size = std::min(width() * 0.3, height() * 0.5);
  const qreal top = height() * 0.42;
  const qreal gap = width() * 0.5 - size * 1.3;
  return {QRectF(gap, top, size, size * 1.15), QRectF(width() - gap - size, top, size, size * 1.15)};
}

void HeadsetPicture::PlaceLights() {
  const auto [left, right] = Cups();
  for (auto* light : findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
    const auto name = profiles::SplitNumberedName(light->objectName().toStdString());
    // Children whose name does not split into the "light_" prefix and a number are left untouched.
    if (!name || name->first != "light_") continue;
    light->setFixedSize(kLightSize, kLightSize);
    // The default point, centred near the top, is kept only for the band light, number 12.
    QPointF at(width() / 2.0, height() * 0.12);
    if (name->second < 2 * kLightsPerCup) {
      const QRectF& cup = name->second < kLightsPerCup ? left : right;
      // Around the cup's rim, starting at the top.
      const double angle = 2 * std::numbers::pi * (name->second % kLightsPerCup) / kLightsPerCup - std::numbers::pi / 2;
      at = cup.center() + QPointF(std::cos(angle) * cup.width() * 0.36, std::sin(angle) * cup.height() * 0.36);
    } else if (name->second != kBandLight) {
      continue;
    }
    // The button's top-left corner is offset by half its size, so the button is centred on the
    // computed point.
    light->move(static_cast<int>(at.x() - kLightSize / 2.0), static_cast<int>(at.y() - kLightSize / 2.0));
  }
}

void HeadsetPicture::showEvent(QShowEvent* event) {
  ui::CSelectPanelUI::showEvent(event);
  PlaceLights();
}

void HeadsetPicture::resizeEvent(QResizeEvent* event) {
  ui::CSelectPanelUI::resizeEvent(event);
  PlaceLights();
}

void HeadsetPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto [left, right] = Cups();
  // The band arches from cup to cup.
  QPainterPath band;
  // The band starts 10 px below each cup's top edge; its control points at 2% of the height make
  // the arch.
  band.moveTo(left.center().x(), left.top() + 10);
  band.cubicTo(left.center().x(), height() * 0.02, right.center().x(), height() * 0.02, right.center().x(),
               right.top() + 10);
  // A wide lighter stroke and then a narrow darker one over the same path give the band an
  // outline.
  painter.setPen(QPen(QColor(0x2a, 0x30, 0x3a), 16, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(band);
  painter.setPen(QPen(QColor(0x1b, 0x1f, 0x26), 8, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(band);
  painter.setPen(Qt::NoPen);
  for (const QRectF& cup : {left, right}) {
    painter.setBrush(QColor(0, 0, 0, 90));
    // Each cup gets a translucent shadow 8 px lower, then the cup itself, then a dark inner
    // ellipse inset by 22% on each side.
    painter.drawEllipse(cup.translated(0, 8));
    painter.setBrush(QColor(0x2a, 0x30, 0x3a));
    painter.drawEllipse(cup);
    painter.setBrush(QColor(0x15, 0x18, 0x1e));
    painter.drawEllipse(cup.adjusted(cup.width() * 0.22, cup.height() * 0.22, -cup.width() * 0.22, -cup.height() * 0.22));
  }
}

}  // namespace tavlin::headset
