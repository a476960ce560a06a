#pragma once
// How far apart two pictures are: the largest difference in one colour channel of one pixel, 256 when
// their sizes differ. A smoothed edge drawn at another offset in its target may round one level apart.

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace tavlin::testing {

inline int LargestChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

}  // namespace tavlin::testing
