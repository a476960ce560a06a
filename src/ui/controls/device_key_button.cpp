#include "ui/controls/device_key_button.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <optional>

#include "ui/controls/control_notifier.h"
#include "ui/controls/skin_colour.h"
#include "ui/controls/skin_image.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

constexpr qreal kCornerRadius = 4.0;
// The smallest label text still read at a glance.
constexpr int kMinLabelPixels = 8;
// A label is one line, however long.
constexpr qreal kUnwrappedLineWidth = 0x01000000;

int ScaleChannel(int channel, int brightness) { return channel * brightness / 255; }

// The picture tinted with the colour: its shape, filled with the colour.
QPixmap TintedPicture(const QPixmap& picture, const QColor& colour) {
  QPixmap tinted(picture.size());
  tinted.fill(Qt::transparent);
  QPainter painter(&tinted);
  painter.drawPixmap(0, 0, picture);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), colour);
  return tinted;
}

// The base font at the largest pixel size, down to the smallest still read, at which the label fits.
std::optional<QFont> FittingFont(const QString& label, const QFont& base, const QSizeF& room) {
  QFont font = base;
  for (int pixels = QFontInfo(font).pixelSize(); pixels >= kMinLabelPixels; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(label) <= room.width() && metrics.height() <= room.height()) return font;
  }
  return std::nullopt;
}

}  // namespace

QRgb LitKeyColour(QRgb colour, int brightness) {
  const int level = std::clamp(brightness, 0, 255);
  return qRgb(ScaleChannel(qRed(colour), level), ScaleChannel(qGreen(colour), level),
              ScaleChannel(qBlue(colour), level));
}

CDeviceKeyButtonUI::CDeviceKeyButtonUI(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
}

QString CDeviceKeyButtonUI::GetClass() const { return QStringLiteral("DeviceKeyButton"); }

bool CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  if (key == QLatin1String("lightimage")) {
    lightImage_ = value;
  } else if (key == QLatin1String("keysetimage")) {
    keysetImage_ = value;
  } else if (key == QLatin1String("gmnametextcolor")) {
    // Accepted for older layouts; the key name colour comes from the skin.
  } else {
    return false;
  }
  return true;
}

bool CDeviceKeyButtonUI::SetKeyLight(QRgb colour, int brightness, bool lit) {
  if (colour_ == colour && brightness_ == brightness && lit_ == lit) return false;
  colour_ = colour;
  brightness_ = brightness;
  lit_ = lit;
  return true;
}

void CDeviceKeyButtonUI::SetBackdrop(const QPixmap& picture) {
  backdrop_ = picture;
  setAttribute(Qt::WA_OpaquePaintEvent, !backdrop_.isNull());
  update();
}

void CDeviceKeyButtonUI::SetKeysetImageHidden(bool hidden) {
  if (keysetImageHidden_ == hidden) return;
  keysetImageHidden_ = hidden;
  update();
}

bool CDeviceKeyButtonUI::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange) labelFit_.reset();  // "shortText" may have changed
  ForwardDynamicProperty(*this, event, *this);
  return QPushButton::event(event);
}

void CDeviceKeyButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
    QPushButton::mouseDoubleClickEvent(event);
    return;
  }
  // Pressed and captured like a press, so the release that follows is a normal click.
  QPushButton::mousePressEvent(event);
  emit notify(notify_type::kDoubleClick, 0, 0);
  update();
}

void CDeviceKeyButtonUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, CapPicture());
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF cap = CapRect();
  if (lit_) PaintLight(painter, cap);
  PaintLabel(painter, cap);
  if (!keysetImageHidden_) PaintKeysetMarker(painter, cap);
  if (selected_) {
    painter.setPen(QPen(QColor::fromRgba(palette::kAccent), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cap.adjusted(1, 1, -1, -1), kCornerRadius, kCornerRadius);
  }
}

QRectF CDeviceKeyButtonUI::CapRect() const { return QRectF(rect()).adjusted(1, 1, -1, -1); }

QRgb CDeviceKeyButtonUI::CapFill() const {
  if (isDown()) return palette::kKeyCapDown;
  if (underMouse() && isEnabled()) return palette::kKeyCapHot;
  return palette::kKeyCap;
}

// The bare key on what lies behind it. Lights repaint a key many times a second while the key itself
// changes only when the mouse comes, presses or leaves: it is drawn once per look and copied.
const QPixmap& CDeviceKeyButtonUI::CapPicture() const {
  const CapLook look{CapFill(), geometry(), backdrop_.cacheKey(), devicePixelRatioF()};
  if (capLook_ == look && !capPicture_.isNull()) return capPicture_;
  capLook_ = look;
  capPicture_ = QPixmap((QSizeF(size()) * look.scale).toSize());
  capPicture_.setDevicePixelRatio(look.scale);
  // On a backdrop the key is opaque, and an opaque picture is copied rather than blended.
  capPicture_.fill(backdrop_.isNull() ? Qt::transparent : Qt::black);
  QPainter painter(&capPicture_);
  if (!backdrop_.isNull()) PaintBackdrop(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(palette::kKeyBorder), 1.0));
  painter.setBrush(QColor::fromRgba(look.fill));
  painter.drawRoundedRect(CapRect(), kCornerRadius, kCornerRadius);
  return capPicture_;
}

void CDeviceKeyButtonUI::PaintBackdrop(QPainter& painter) const {
  const qreal scale = backdrop_.devicePixelRatio();
  const QRectF under(QPointF(geometry().topLeft()) * scale, QSizeF(size()) * scale);
  painter.drawPixmap(QRectF(rect()), backdrop_, under);
}

void CDeviceKeyButtonUI::PaintLight(QPainter& painter, const QRectF& cap) const {
  const QColor shown = QColor::fromRgb(LitKeyColour(colour_, brightness_));
  const QPixmap picture = LoadSkinPixmap(ParseImageText(lightImage_).file);
  if (!picture.isNull()) {
    // Lights change colour many times a second on a big picture: tint once per colour.
    if (tint_.isNull() || tintColour_ != shown.rgb() || tintSource_ != picture.cacheKey()) {
      tint_ = TintedPicture(picture, shown);
      tintColour_ = shown.rgb();
      tintSource_ = picture.cacheKey();
    }
    painter.drawPixmap(cap, tint_, QRectF(tint_.rect()));
    return;
  }
  // No picture for this light: the key glows in its colour, softer towards its edge.
  QColor rim = shown;
  rim.setAlpha(110);
  painter.setPen(Qt::NoPen);
  painter.setBrush(rim);
  painter.drawRoundedRect(cap.adjusted(2, 2, -2, -2), kCornerRadius - 1, kCornerRadius - 1);
  painter.setBrush(shown);
  painter.drawRoundedRect(cap.adjusted(4, 4, -4, -4), kCornerRadius - 2, kCornerRadius - 2);
}

void CDeviceKeyButtonUI::PaintLabel(QPainter& painter, const QRectF& cap) const {
  if (text().isEmpty()) return;
  QRgb ink = isEnabled() ? palette::kText : palette::kTextDim;
  // On a bright light the name is dark so it stays readable.
  if (lit_ && qGray(LitKeyColour(colour_, brightness_)) > 140) ink = 0xFF15171B;
  painter.setPen(QColor::fromRgba(ink));
  LabelFit& fit = FitLabel(painter.font(), cap.adjusted(2, 1, -2, -1).size());
  if (!fit.label.isEmpty()) {
    painter.setFont(fit.font);
    if (!fit.layout) LayOutLabel(fit, painter.font(), cap);
    fit.layout->lineAt(0).draw(&painter, fit.at);
    return;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(ink));
  const qreal dot = std::max<qreal>(2.0, std::min(cap.width(), cap.height()) * 0.18);
  painter.drawEllipse(cap.center(), dot, dot);
}

// A long name on a small key is drawn smaller rather than cut, else its short form ("shortText",
// "PgDn" for "Page Down") is; one that cannot be read even then leaves a dot, and the tooltip tells it.
// Measuring text is dear and lights repaint keys many times a second: the choice is kept until the
// text, the short form, the key's size or the font changes.
CDeviceKeyButtonUI::LabelFit& CDeviceKeyButtonUI::FitLabel(const QFont& base, const QSizeF& room) const {
  if (labelFit_ && labelFit_->text == text() && labelFit_->room == room && labelFit_->base == base) return *labelFit_;
  labelFit_ = LabelFit{text(), room, base, {}, base, nullptr, {}};
  for (const QString& label : {labelFit_->text, property("shortText").toString()}) {
    if (label.isEmpty()) continue;
    if (const std::optional<QFont> font = FittingFont(label, base, room)) {
      labelFit_->label = label;
      labelFit_->font = *font;
      break;
    }
  }
  return *labelFit_;
}

// The label shaped once and placed as QPainter::drawText(cap, Qt::AlignCenter, label) places it: centred
// on its advance and on its line's height, in the painter's font.
void CDeviceKeyButtonUI::LayOutLabel(LabelFit& fit, const QFont& font, const QRectF& cap) const {
  fit.layout = std::make_shared<QTextLayout>(fit.label, font);
  fit.layout->setCacheEnabled(true);
  QTextOption option;
  option.setTextDirection(layoutDirection());
  fit.layout->setTextOption(option);
  fit.layout->beginLayout();
  QTextLine line = fit.layout->createLine();
  line.setLineWidth(kUnwrappedLineWidth);
  line.setPosition(QPointF(0, 0));
  fit.layout->endLayout();
  fit.at = QPointF(cap.x() + (cap.width() - line.horizontalAdvance()) / 2,
                   cap.y() + (cap.height() - (line.ascent() + line.descent())) / 2);
}

void CDeviceKeyButtonUI::PaintKeysetMarker(QPainter& painter, const QRectF& cap) const {
  if (DrawImageText(painter, cap.toRect(), keysetImage_)) return;
  // No marker picture: a small corner tab says the key carries an assignment.
  const qreal size = std::min(cap.width(), cap.height()) * 0.35;
  QPainterPath corner;
  corner.moveTo(cap.right() - size, cap.top());
  corner.lineTo(cap.right() - kCornerRadius / 2, cap.top());
  corner.quadTo(cap.topRight(), QPointF(cap.right(), cap.top() + kCornerRadius / 2));
  corner.lineTo(cap.right(), cap.top() + size);
  corner.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(palette::kAccent));
  painter.drawPath(corner);
}

}  // namespace tavlin::ui
