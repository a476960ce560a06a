/*
 * Paints the pad as a shadowed dark cloth inside a lit rim and keeps the numbered light buttons
 * spread along that rim. PadRect sizes the pad to the widget, Lights collects the buttons, and
 * PlaceLights positions them with PointOnRim. Show and resize events re-run the placement so the
 * buttons follow the picture.
 */
#include "products/pad/ui/pad_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "files/storage.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::devices {
namespace {
constexpr qreal kAspect = 0.56;  // height over width of the pad
constexpr int kLightSize = 22;
}  // namespace

QPointF PointOnRim(const QRectF& pad, int index, int count) {
  const qreal perimeter = 2 * (pad.width() + pad.height());
  // The rim is walked clockwise: top, right, bottom, then left edge. For a 100 by 50 rect and 15
  // lights the perimeter is 300, so light 4 lands 80 along the top and light 6 lands 20 down the
  // right edge.
  qreal along = perimeter * index / count;
  if (along < pad.width()) return {pad.left() + along, pad.top()};
  along -= pad.width();
  if (along < pad.height()) return {pad.right(), pad.top() + along};
  along -= pad.height();
  if (along < pad.width()) return {pad.right() - along, pad.bottom()};
  along -= pad.width();
  return {pad.left(), pad.bottom() - along};
}

PadPicture::PadPicture(QWidget* parent) : ui::CSelectPanelUI(parent) {
  setObjectName(QStringLiteral("device_light_panel"));
  setMinimumSize(300, 200);
}

std::vector<QWidget*> PadPicture::Lights() const {
  std::vector<std::pair<int, QWidget*>> numbered;
  for (auto* light : findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
    const auto name = profiles::SplitNumberedName(light->objectName().toStdString());
    // Only direct child key buttons whose name splits into the prefix light_ and a number are
    // kept. Sorting by that number puts light_10 after light_9 rather than after light_1.
    if (name && name->first == "light_") numbered.emplace_back(name->second, light);
  }
  std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QWidget*> lights;
  for (const auto& [number, light] : numbered) lights.push_back(light);
  return lights;
}

QRectF PadPicture::PadRect() const {
  const qreal margin = kLightSize;
  qreal w = width() - 2 * margin;
  qreal h = w * kAspect;
  // The pad is the widest 0.56-high shape inside a light-sized margin, shrunk to fit the height
  // when that is short. In 620 by 360 a width of 576 would need 322.56 of height, more than 316,
  // so the pad becomes about 564 by 316, centred.
  if (h > height() - 2 * margin) {
    h = height() - 2 * margin;
    w = h / kAspect;
  }
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void PadPicture::PlaceLights() {
  const QRectF rim = PadRect().adjusted(6, 6, -6, -6);
  const std::vector<QWidget*> lights = Lights();
  const int count = static_cast<int>(lights.size());
  for (int i = 0; i < count; ++i) {
    QWidget* light = lights[static_cast<size_t>(i)];
    light->setFixedSize(kLightSize, kLightSize);
    const QPointF at = PointOnRim(rim, i, count);
    // Each button is centred on its point, on a rim 6 pixels inside the pad.
    light->move(static_cast<int>(at.x() - kLightSize / 2.0), static_cast<int>(at.y() - kLightSize / 2.0));
  }
}

void PadPicture::showEvent(QShowEvent* event) {
  ui::CSelectPanelUI::showEvent(event);
  PlaceLights();
}

void PadPicture::resizeEvent(QResizeEvent* event) {
  ui::CSelectPanelUI::resizeEvent(event);
  PlaceLights();
}

void PadPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF pad = PadRect();
  // Shadow, rim and cloth.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  // Drawn first and 8 pixels lower, so the pad covers all of the shadow but its bottom edge.
  painter.drawRoundedRect(pad.translated(0, 8), 18, 18);
  painter.setBrush(QColor(0x2a, 0x30, 0x3a));
  painter.drawRoundedRect(pad, 18, 18);
  QLinearGradient cloth(pad.topLeft(), pad.bottomRight());
  cloth.setColorAt(0, QColor(0x1b, 0x1f, 0x26));
  cloth.setColorAt(1, QColor(0x12, 0x15, 0x1a));
  painter.setBrush(cloth);
  const QRectF inner = pad.adjusted(14, 14, -14, -14);
  painter.drawRoundedRect(inner, 10, 10);
  // A faint weave and the brand corner.
  painter.setPen(QPen(QColor(255, 255, 255, 8), 1));
  for (qreal x = inner.left() + 12; x < inner.right(); x += 12)
    painter.drawLine(QPointF(x, inner.top() + 2), QPointF(x, inner.bottom() - 2));
  painter.setPen(QColor(0x4f, 0x56, 0x62));
  QFont font = painter.font();
  font.setPixelSize(std::max(12, static_cast<int>(inner.height() / 12)));  // the skin sizes fonts in pixels
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  painter.setFont(font);
  painter.drawText(inner.adjusted(0, 0, -18, -14), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("CORVANTA"));
}

}  // namespace tavlin::devices
