#pragma once
// Geometry of the custom controls, free of any toolkit so it can be checked on its own.

namespace tavlin::ui {

struct PixelPoint {
  int x = 0;
  int y = 0;
};

// Edges of a rectangle. Which edges are inclusive is said where a rectangle is used.
struct Edges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Edges&, const Edges&) = default;
};

// The rubber band spanned by the press point and the current mouse point: left/top are the
// smaller coordinates, right/bottom the larger, all four inclusive (the pixels the mouse reached).
Edges RubberBand(PixelPoint start, PixelPoint current);

// Whether the band reaches a key whose rectangle has exclusive right/bottom edges. A band that
// only touches the key's outermost pixel row or column still reaches it; an empty key never.
bool RubberBandReaches(const Edges& band, const Edges& key);

// Degrees of the ring progress arc for value in [minimum, maximum]: the share of the range,
// computed in single precision and truncated. Values outside the range are held at its ends,
// and an empty range shows no arc.
int RingSweepDegrees(int value, int minimum, int maximum);

// Pans the shown part of a picture (right/bottom exclusive) by a mouse move from `last` to
// `now`: moving the mouse left or up shows more of the right or bottom of the picture, moving it
// right or down shows more of the left or top. The part never leaves the picture on either side
// and keeps its size.
Edges PanSource(const Edges& source, PixelPoint last, PixelPoint now, int pictureWidth, int pictureHeight);

}  // namespace tavlin::ui
