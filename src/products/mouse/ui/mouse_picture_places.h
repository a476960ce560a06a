#pragma once

// Where each key and light of the mouse sits on its picture, as fractions of the picture's width and
// height (0,0 the top left corner of the mouse's area, the front of the mouse at the top).

#include <array>

namespace tavlin::devices {

struct PicturePlace {
  double x;
  double y;
};

// By key number: the left, right and wheel buttons, forward and back on the left side, DPI up,
// down and cycle behind the wheel, the special key on the palm, DPI shift and rapid fire on the side.
inline constexpr std::array<PicturePlace, 11> kMouseKeyPlaces{{
    {0.33, 0.17},  // 0 left button
    {0.67, 0.17},  // 1 right button
    {0.50, 0.13},  // 2 wheel button
    {0.05, 0.43},  // 3 forward
    {0.05, 0.53},  // 4 back
    {0.50, 0.30},  // 5 DPI up
    {0.50, 0.39},  // 6 DPI down
    {0.50, 0.48},  // 7 DPI cycle
    {0.50, 0.70},  // 8 special key
    {0.05, 0.33},  // 9 DPI shift
    {0.05, 0.63},  // 10 rapid fire
}};

// By light number: 0-6 down the left edge, 7 at the back of the right edge up to 13 at its front,
// 14 in the middle of the tail.
inline constexpr std::array<PicturePlace, 15> kMouseLightPlaces{{
    {0.19, 0.30}, {0.17, 0.39}, {0.16, 0.48}, {0.16, 0.57}, {0.17, 0.66}, {0.20, 0.75}, {0.26, 0.84},
    {0.74, 0.84}, {0.80, 0.75}, {0.83, 0.66}, {0.84, 0.57}, {0.84, 0.48}, {0.83, 0.39}, {0.81, 0.30},
    {0.50, 0.93},
}};

// The logo on the palm.
inline constexpr PicturePlace kMouseLogoPlace{0.50, 0.61};

}  // namespace tavlin::devices
