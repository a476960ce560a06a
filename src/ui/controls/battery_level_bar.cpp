/*
 * Paints the battery fill as a rounded bar whose width is the level's share of the range, coloured
 * by how low the level is. The level is derived from the progress value, not taken as the value
 * itself.
 */
#include "ui/controls/battery_level_bar.h"

#include <QPainter>

#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

constexpr int kLowLevel = 20;
constexpr int kCriticalLevel = 10;

QRgb LevelColour(int level) {
  // 10 or less is critical and 11 to 20 is low, so level 15 is low.
  if (level <= kCriticalLevel) return palette::kBatteryCritical;
  if (level <= kLowLevel) return palette::kBatteryLow;
  return palette::kBatteryGood;
}

}  // namespace

BatteryLevelBar::BatteryLevelBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  // Value 100 means level 0, so a new bar paints nothing until it is set.
  setValue(100);
  setTextVisible(false);
  setAttribute(Qt::WA_TranslucentBackground);
}

// Example: value 30 in the 0 to 100 range gives level 70.
int BatteryLevelBar::Level() const { return maximum() - value(); }

void BatteryLevelBar::paintEvent(QPaintEvent*) {
  const int range = maximum() - minimum();
  // An empty or inverted range draws nothing, which also keeps the division below from using 0.
  if (range <= 0) return;
  const int level = std::clamp(Level(), 0, range);
  // Example: 200 pixels wide, range 100, level 15 gives a bar 30 pixels wide.
  const qreal width = static_cast<qreal>(rect().width()) * level / range;
  if (width <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(LevelColour(level)));
  painter.drawRoundedRect(QRectF(0, 0, width, rect().height()), 1.5, 1.5);
}

}  // namespace tavlin::ui
