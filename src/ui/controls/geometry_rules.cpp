/*
 * Implements the toolkit-free geometry: the rubber band with inclusive edges and whether it
 * reaches a key, the degrees of the ring arc, and panning the shown part of a picture, which
 * PanAxis moves one axis at a time.
 */
#include "ui/controls/geometry_rules.h"

#include <algorithm>

namespace tavlin::ui {
namespace {

// One axis of PanSource: low/high are the shown part's edges (high exclusive).
void PanAxis(int& low, int& high, int last, int now, int extent) {
  // The mouse moved toward lower coordinates, so the part moves toward higher ones by the mouse
  // distance but stops at extent; e.g. low 10, high 60, extent 100 and a mouse move from 50 to 20
  // give step min(30, 40) = 30, so 40..90.
  if (now < last) {
    if (high >= extent) return;
    const int step = std::min(last - now, extent - high);
    low += step;
    high += step;
  } else if (low > 0) {
    const int step = std::min(now - last, low);
    low -= step;
    high -= step;
  }
}

}  // namespace

Edges RubberBand(PixelPoint start, PixelPoint current) {
  return {std::min(start.x, current.x), std::min(start.y, current.y), std::max(start.x, current.x),
          std::max(start.y, current.y)};
}

bool RubberBandReaches(const Edges& band, const Edges& key) {
  if (key.right <= key.left || key.bottom <= key.top) return false;
  // The band's right and bottom are inclusive and the key's are exclusive, so band.right ==
  // key.left reaches the key but band.left == key.right does not.
  return band.left < key.right && band.right >= key.left && band.top < key.bottom && band.bottom >= key.top;
}

int RingSweepDegrees(int value, int minimum, int maximum) {
  if (maximum <= minimum) return 0;
  const double range = static_cast<double>(maximum) - minimum;
  const double offset = std::clamp(static_cast<double>(value) - minimum, 0.0, range);
  // For example, value 50 in [0, 200] gives a share of 0.25, which is 90 degrees; the top of the
  // range gives 360.
  const float share = static_cast<float>(offset) * 1.0f / static_cast<float>(range);
  return static_cast<int>(share * 360.0f);
}

Edges PanSource(const Edges& source, PixelPoint last, PixelPoint now, int pictureWidth, int pictureHeight) {
  Edges moved = source;
  PanAxis(moved.left, moved.right, last.x, now.x, pictureWidth);
  PanAxis(moved.top, moved.bottom, last.y, now.y, pictureHeight);
  return moved;
}

}  // namespace tavlin::ui
