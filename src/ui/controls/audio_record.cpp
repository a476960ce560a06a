/*
 * Draws a bar graph of the stored levels over the label's own painting: one 1-pixel bar every two
 * pixels from the left edge, each rising from the bottom. Levels can be set one at a time or all
 * at once, and each change schedules a repaint. The "barcolor" attribute changes the bar colour.
 */
#include "ui/controls/audio_record.h"

#include <QPainter>
#include <algorithm>

#include "ui/controls/skin_colour.h"

namespace tavlin::ui {
namespace {

constexpr int kRampLength = 256;  // the first levels start as a ramp 0..255
constexpr int kBarPitch = 2;

}  // namespace

CAudioRecordUI::CAudioRecordUI(QWidget* parent) : QLabel(parent) {
  // Only the first 256 entries get the ramp and the rest keep zero from the member initialiser, so
  // a fresh view shows a shallow slope on the left (level 255 in a 100-pixel view is 3 pixels
  // high).
  for (int i = 0; i < kRampLength; ++i) levels_[static_cast<std::size_t>(i)] = i;
}

QString CAudioRecordUI::GetClass() const { return QStringLiteral("AudioRecord"); }

bool CAudioRecordUI::SetAttribute(const QString& name, const QString& value) {
  if (name.compare(QLatin1String("barcolor"), Qt::CaseInsensitive) != 0) return false;
  // An unparseable colour keeps the old one, yet the attribute still counts as handled.
  if (const auto colour = ParseSkinColour(value)) barColour_ = *colour;
  update();
  return true;
}

void CAudioRecordUI::SetLevel(int index, int level) {
  // Indices outside 0..kLevelCount-1 are ignored.
  if (index < 0 || index >= kLevelCount) return;
  levels_[static_cast<std::size_t>(index)] = level;
  update();
}

void CAudioRecordUI::SetLevels(std::span<const int32_t> levels) {
  for (std::size_t i = 0; i < levels_.size(); ++i) levels_[i] = i < levels.size() ? levels[i] : 0;
  update();
}

int CAudioRecordUI::BarHeight(int level, int viewHeight) {
  // long long keeps level * viewHeight from overflowing int; level 4096 in a 100-pixel view gives
  // 50. The clamp turns negative levels into 0 and levels above full scale into the full height.
  const long long height = static_cast<long long>(level) * viewHeight / kFullScale;
  return static_cast<int>(std::clamp<long long>(height, 0, viewHeight));
}

bool CAudioRecordUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QLabel::event(event);
}

void CAudioRecordUI::paintEvent(QPaintEvent* event) {
  // The label paints first, so the bars are drawn over its background and text.
  QLabel::paintEvent(event);
  QPainter painter(this);
  const QColor bar = QColor::fromRgba(barColour_);
  // Stops at the right edge: a 300-pixel-wide view draws only bars 0 to 149.
  for (int i = 0; i < kLevelCount && i * kBarPitch < width(); ++i) {
    const int h = BarHeight(levels_[static_cast<std::size_t>(i)], height());
    if (h > 0) painter.fillRect(i * kBarPitch, height() - h, 1, h, bar);
  }
}

}  // namespace tavlin::ui
