/*
 * Holds a level per light and a mark per column place. Levels fall through the mode's decay table,
 * marked places set their light back to 255, and the marks shift one place at a time.
 */
#include "lighting/light_levels.h"

#include <algorithm>

#include "lighting/decay_steps.h"

namespace tavlin::lighting {

void LightLevels::SetLevel(std::size_t light, uint8_t level) {
  if (light < kMaxLights) levels_[light] = level;
}

void LightLevels::SetColumnMark(std::size_t place, uint8_t mark) {
  if (place < kColumnPlaces) marks_[place] = mark;
}

void LightLevels::DecayLevel(std::size_t light, uint8_t mode) {
  if (light >= kMaxLights) return;
  uint8_t& level = levels_[light];
  for (const DecayStep& step : DecayStepsForMode(mode)) {
    if (level >= step.threshold) {
      // Only the first matching row applies: in mode 0 a level of 100 loses 30 and becomes 70, a
      // level of 5 loses 1, and 0 matches no row.
      level = static_cast<uint8_t>(level - std::min(level, step.loss));
      return;
    }
  }
}

void LightLevels::ClearMarkedLevels(std::size_t lightLimit) {
  const std::size_t end = std::min({lightLimit, kColumnPlaces, kMaxLights});
  for (std::size_t i = 0; i < end; ++i) {
    if (marks_[i] != 0) levels_[i] = 255;
  }
}

void LightLevels::RotateColumns(uint8_t direction, std::size_t places) {
  const auto end = marks_.begin() + static_cast<std::ptrdiff_t>(std::min(places, kColumnPlaces));
  if (end - marks_.begin() < 2) return;
  if (direction != 0) {
    // A nonzero direction moves the last mark to the front, so a, b, c becomes c, a, b; zero gives
    // b, c, a.
    std::rotate(marks_.begin(), end - 1, end);
  } else {
    std::rotate(marks_.begin(), marks_.begin() + 1, end);
  }
}

void LightLevels::ClearLevels() {
  levels_.fill(0);
  marks_.fill(0);
}

}  // namespace tavlin::lighting
