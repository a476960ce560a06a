/*
 * Paints labelled values either as a pie of clockwise slices starting at twelve o'clock or as
 * pillars scaled to the largest value, optionally with a row of labels in a band at the bottom.
 * Layout attributes choose the view, the shadow and pillar images and the label mode, and each
 * accepted attribute triggers a repaint; SetValues replaces the data and repaints. Both views take
 * colours by position from one six-entry cycle, so slice i and pillar i share colour i mod 6.
 * Negative values count as zero in both views.
 */
#include "ui/controls/chart_view.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "ui/controls/skin_image.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

constexpr int kDefaultPillarWidth = 18;

// Slice and pillar colours, taken in turn.
constexpr std::array<QRgb, 6> kSeriesColours{0xFFE5533D, 0xFF3FA7D6, 0xFF4CCB7A,
                                             0xFFF0B03C, 0xFF9B7BE0, 0xFF59C9C0};

QColor SeriesColour(qsizetype index) {
  // Index 7 takes colour 1.
  return QColor::fromRgba(kSeriesColours[static_cast<std::size_t>(index) % kSeriesColours.size()]);
}

}  // namespace

CChartViewUI::CChartViewUI(QWidget* parent) : QWidget(parent) {}

QString CChartViewUI::GetClass() const { return QStringLiteral("ChartView"); }

bool CChartViewUI::SetAttribute(const QString& name, const QString& value) {
  const QString key = name.toLower();
  if (key == QLatin1String("view")) {
    // A value other than these two names leaves the view as it was.
    if (value == QLatin1String("pie")) view_ = View::Pie;
    if (value == QLatin1String("histpgram")) view_ = View::Histogram;
  } else if (key == QLatin1String("shadowimage")) {
    shadowImage_ = value;
  } else if (key == QLatin1String("shadowimageheight")) {
    // Negative sizes become 0, and text that is not a number reads as 0 through toInt.
    shadowHeight_ = std::max(0, value.toInt());
  } else if (key == QLatin1String("pillarimage")) {
    pillarImage_ = value;
  } else if (key == QLatin1String("pillarimagewidth")) {
    pillarWidth_ = std::max(0, value.toInt());
  } else if (key == QLatin1String("showtext")) {
    showText_ = AttributeIsTrue(value);
  } else if (key == QLatin1String("showhtml")) {
    showMarkup_ = AttributeIsTrue(value);
  } else if (key == QLatin1String("font")) {
    fontIndex_ = value.toInt();
  } else {
    return false;
  }
  // Reached only for a recognised attribute name.
  update();
  return true;
}

void CChartViewUI::SetValues(QVector<ChartValue> values) {
  values_ = std::move(values);
  update();
}

bool CChartViewUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QWidget::event(event);
}

double CChartViewUI::Total() const {
  double total = 0;
  // Only positive values add to the total that the pie shares are taken from.
  for (const ChartValue& v : values_) total += std::max(0.0, v.value);
  return total;
}

void CChartViewUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  // Lets the style or a style sheet paint the widget background before the chart.
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (view_ == View::Pie) {
    PaintPie(painter);
  } else {
    PaintHistogram(painter);
  }
}

// Plain labels are centred on one line in the palette text colour. Markup labels are laid out by a
// QTextDocument wrapped to the box width, placed at the box's left edge and centred vertically by
// the spare height; save and restore undo the translation.
void CChartViewUI::PaintLabel(QPainter& painter, const QRect& box, const QString& label) {
  if (!showMarkup_) {
    painter.setPen(QColor::fromRgba(palette::kText));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
    return;
  }
  QTextDocument document;
  document.setDefaultFont(painter.font());
  document.setHtml(label);
  document.setTextWidth(box.width());
  painter.save();
  painter.translate(box.left(), box.top() + (box.height() - document.size().height()) / 2);
  document.drawContents(&painter);
  painter.restore();
}

void CChartViewUI::PaintPie(QPainter& painter) {
  const double total = Total();
  // Nothing is drawn without data or when no value is positive, which also keeps the division
  // below from using 0.
  if (values_.isEmpty() || total <= 0) return;
  const int band = showText_ ? kTextBandHeight : 0;
  // The disc is the largest square that fits above the band, less an 8-pixel margin, centred in
  // that area.
  const int side = std::max(0, std::min(width(), height() - band) - 8);
  const QRect disc(QPoint((width() - side) / 2, (height() - band - side) / 2), QSize(side, side));
  int start = 90 * 16;  // twelve o'clock, slices clockwise
  painter.setPen(QPen(QColor::fromRgba(palette::kSurface), 1.5));
  for (qsizetype i = 0; i < values_.size(); ++i) {
    // Negative spans run clockwise in Qt; values 1 and 3 give spans of -1440 and -4320 sixteenths,
    // a quarter and three quarters of the circle.
    const int span = -static_cast<int>(std::max(0.0, values_[i].value) / total * 360.0 * 16.0);
    painter.setBrush(SeriesColour(i));
    painter.drawPie(disc, start, span);
    start += span;
  }
  if (!showText_) return;
  // Labels in a row below the disc, each after a swatch of its slice's colour.
  const int cell = width() / static_cast<int>(values_.size());
  for (qsizetype i = 0; i < values_.size(); ++i) {
    const QRect box(static_cast<int>(i) * cell, height() - band, cell, band);
    const int textWidth = painter.fontMetrics().horizontalAdvance(values_[i].label);
    // For plain text the 8-pixel swatch starts 12 pixels before the centred text, leaving a
    // 4-pixel gap. With markup it is placed from the full cell width instead, and the label box
    // starts 14 pixels in.
    const int swatchLeft = box.center().x() - (showMarkup_ ? box.width() : textWidth) / 2 - 12;
    painter.setPen(Qt::NoPen);
    painter.setBrush(SeriesColour(i));
    painter.drawRoundedRect(QRect(swatchLeft, box.center().y() - 4, 8, 8), 2, 2);
    PaintLabel(painter, box.adjusted(showMarkup_ ? 14 : 0, 0, 0, 0), values_[i].label);
  }
}

void CChartViewUI::PaintHistogram(QPainter& painter) {
  const int band = showText_ ? kTextBandHeight : 0;
  // floor is the top of the label band; the shadow sits just above it and the pillars stand on the
  // shadow.
  const int floor = height() - band;
  if (!shadowImage_.isEmpty()) {
    const QRect shadow(0, floor - shadowHeight_, width(), shadowHeight_);
    // A shadow that cannot be drawn is forgotten, so it is not looked for on every paint.
    if (!DrawImageText(painter, shadow, shadowImage_)) shadowImage_.clear();
  }
  if (values_.isEmpty()) return;
  double highest = 0;
  // highest starts at 0, so when no value is positive every share is 0 and no pillar rises.
  for (const ChartValue& v : values_) highest = std::max(highest, v.value);
  const int cell = width() / static_cast<int>(values_.size());
  const int pillar = pillarWidth_ > 0 ? pillarWidth_ : kDefaultPillarWidth;
  // 4 pixels stay free above the tallest pillar. With room 100, values 2 and 4 give pillars 50 and
  // 100 pixels high.
  const int room = std::max(0, floor - shadowHeight_ - 4);
  for (qsizetype i = 0; i < values_.size(); ++i) {
    const double share = highest > 0 ? std::max(0.0, values_[i].value) / highest : 0.0;
    const int h = static_cast<int>(share * room);
    // The pillar is centred in its cell, with its bottom resting on top of the shadow.
    const QRect box(static_cast<int>(i) * cell + (cell - pillar) / 2, floor - shadowHeight_ - h, pillar, h);
    // When DrawImageText reports failure, a rounded bar in the series colour takes the picture's
    // place.
    if (!DrawImageText(painter, box, pillarImage_)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(SeriesColour(i));
      painter.drawRoundedRect(box, 2, 2);
    }
    if (showText_) {
      PaintLabel(painter, QRect(static_cast<int>(i) * cell, floor, cell, band), values_[i].label);
    }
  }
}

}  // namespace tavlin::ui
