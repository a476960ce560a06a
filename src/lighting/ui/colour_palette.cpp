/*
 * Draws a hue-by-saturation field beside a brightness strip and holds the chosen colour as hue,
 * saturation and value plus the exact ARGB. The field image is rendered at full brightness and
 * rebuilt on resize or when its size no longer matches. paintEvent lays the strip gradient and two
 * markers over it. A left press decides whether the drag belongs to the field or the strip, each
 * move recomputes the colour, and only the release emits the notification.
 */
#include "lighting/ui/colour_palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/control_factory.h"

namespace tavlin::lighting {

namespace {
constexpr int kStripWidth = 18;
constexpr int kGap = 12;
constexpr qreal kCorner = 8.0;
constexpr int kMarkerRadius = 7;

int Scale(int position, int length, int range) {
  // Lengths of 0 or 1 map to 0, which avoids dividing by zero. Otherwise the first pixel maps to 0
  // and the last to range, for example position 99 of 100 to 359, and points outside are clamped.
  if (length <= 1) return 0;
  return std::clamp(position * range / (length - 1), 0, range);
}
}  // namespace

CColorPaletteUI::CColorPaletteUI(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

quint32 CColorPaletteUI::SelectedColor() const { return selected_; }

void CColorPaletteUI::SetSelectedColor(quint32 argb) {
  // The alpha byte is forced to 0xFF, so any alpha passed in has no effect.
  const QColor colour = QColor::fromRgb(static_cast<QRgb>(argb | 0xFF000000u));
  const int hue = colour.hsvHue();
  // hsvHue() is -1 for greys, so the marker stays in its old column.
  if (hue >= 0) hue_ = hue;
  saturation_ = colour.hsvSaturation();
  value_ = colour.value();
  selected_ = argb | 0xFF000000u;
  update();
}

QRect CColorPaletteUI::FieldRect() const {
  // The field gets what is left after the strip and the gap, but never less than 1 pixel, so the
  // image always has a width.
  return QRect(0, 0, std::max(1, width() - kStripWidth - kGap), height());
}
QRect CColorPaletteUI::StripRect() const { return QRect(width() - kStripWidth, 0, kStripWidth, height()); }

void CColorPaletteUI::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RebuildField();
}

void CColorPaletteUI::RebuildField() {
  const QRect rect = FieldRect();
  field_ = QImage(rect.size(), QImage::Format_RGB32);
  for (int y = 0; y < rect.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(field_.scanLine(y));
    // Saturation falls from 255 on the top row to 0 on the bottom row, and hue runs 0-359 from
    // left to right. Value is always 255, so brightness comes only from the strip.
    const int saturation = 255 - Scale(y, rect.height(), 255);
    for (int x = 0; x < rect.width(); ++x)
      line[x] = QColor::fromHsv(Scale(x, rect.width(), 359), saturation, 255).rgb();
  }
}

void CColorPaletteUI::paintEvent(QPaintEvent*) {
  // Also rebuilds when the widget is painted at a size the image was not built for.
  if (field_.size() != FieldRect().size()) RebuildField();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  const QRect field = FieldRect();
  QPainterPath fieldPath;
  fieldPath.addRoundedRect(QRectF(field), kCorner, kCorner);
  painter.save();
  // Clipping to the rounded path gives the square image rounded corners.
  painter.setClipPath(fieldPath);
  painter.drawImage(field.topLeft(), field_);
  painter.restore();

  const QRect strip = StripRect();
  QLinearGradient shade(strip.topLeft(), strip.bottomLeft());
  // The strip runs from the current hue and saturation at full brightness at the top down to black
  // at the bottom.
  shade.setColorAt(0.0, QColor::fromHsv(hue_, saturation_, 255));
  shade.setColorAt(1.0, Qt::black);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawRoundedRect(QRectF(strip), kStripWidth / 2.0, kStripWidth / 2.0);

  // Markers: a ring on the field at hue and saturation, a bar on the strip at brightness.
  const QPointF fieldPoint(field.left() + hue_ * (field.width() - 1) / 359.0,
                           field.top() + (255 - saturation_) * (field.height() - 1) / 255.0);
  // The ring is filled with the full-brightness colour, so it matches the field under it. Its
  // height inverts saturation, so saturation 255 sits on the top row.
  painter.setBrush(QColor::fromHsv(hue_, saturation_, 255));
  painter.setPen(QPen(Qt::white, 2.5));
  painter.drawEllipse(fieldPoint, kMarkerRadius, kMarkerRadius);
  // This uses the same mapping as a pick on the strip, with value 255 at the top. The bar is
  // clamped 6 pixels inside the ends so its 6-pixel circle stays on the strip.
  const qreal stripY = strip.top() + (255 - value_) * (strip.height() - 1) / 255.0;
  painter.setBrush(QColor::fromRgb(static_cast<QRgb>(SelectedColor())));
  painter.drawEllipse(
      QPointF(strip.center().x() + 0.5, std::clamp<qreal>(stripY, strip.top() + 6.0, strip.bottom() - 6.0)),
      6.0, 6.0);

  // Unusable for the current effect: dimmed like the other disabled controls.
  if (!isEnabled()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(22, 26, 32, 200));
    painter.drawRect(rect());
  }
}

void CColorPaletteUI::TakePoint(const QPoint& point) {
  if (drag_ == Drag::kField) {
    const QRect field = FieldRect();
    // Positions are taken relative to the field and clamped by Scale, so dragging outside the
    // widget pins the marker to the edge.
    hue_ = Scale(point.x() - field.left(), field.width(), 359);
    saturation_ = 255 - Scale(point.y() - field.top(), field.height(), 255);
    if (value_ == 0) value_ = 255;  // a colour picked on the field is never black
  } else if (drag_ == Drag::kStrip) {
    const QRect strip = StripRect();
    value_ = 255 - Scale(point.y() - strip.top(), strip.height(), 255);
  }
  // Every point rebuilds the colour from HSV, so the exact colour given to SetSelectedColor is
  // replaced once the user drags.
  selected_ = QColor::fromHsv(hue_, saturation_, value_).rgba() | 0xFF000000u;
  update();
}

void CColorPaletteUI::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  const QPoint point = event->position().toPoint();
  // Presses from halfway across the gap onward belong to the strip. That choice holds for the
  // whole drag, even if the pointer crosses over.
  drag_ = point.x() >= StripRect().left() - kGap / 2 ? Drag::kStrip : Drag::kField;
  TakePoint(point);
}

void CColorPaletteUI::mouseMoveEvent(QMouseEvent* event) {
  // Moves count only between a press and its release; before a press drag_ is kNone.
  if (drag_ != Drag::kNone) TakePoint(event->position().toPoint());
}

void CColorPaletteUI::mouseReleaseEvent(QMouseEvent* event) {
  // The release point is taken once more before the notification, which is sent only here and only
  // after a left-button drag.
  if (event->button() != Qt::LeftButton || drag_ == Drag::kNone) return;
  TakePoint(event->position().toPoint());
  drag_ = Drag::kNone;
  // The value is the opaque colour widened to 64 bits, and the detail is always 0.
  emit notify(QStringLiteral("colorchanged"), static_cast<qint64>(SelectedColor()), 0);
}

void RegisterColourPaletteControl() {
  // One creator serves both names. Each call creates a new control, owned by the parent it is
  // given.
  const ui::ControlCreator create = [](QWidget* parent) -> QWidget* { return new CColorPaletteUI(parent); };
  ui::RegisterControlClass(QStringLiteral("ColorPalette"), create);
  ui::RegisterControlClass(QStringLiteral("CColorPaletteUI"), create);
}

}  // namespace tavlin::lighting
