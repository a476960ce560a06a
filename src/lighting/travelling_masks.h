// The four masks the keyboard's ripples travel in: one byte per grid column, bit r standing for grid
// row r (0-5 from the top; bits 6 and 7 lie below the grid and are never shown). Each mask moves its
// bits one way on every step, so a seeded cell spreads as a diamond-shaped ring (Propagate) or sends
// one dot each way along its row (TravelRow).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "products/keyboard/keyboard_light_geometry.h"

namespace tavlin::lighting::keyboard {

class TravellingMasks {
 public:
  using Column = std::array<uint8_t, kColumns>;

  // Sets row `bit` of column `column` in all four masks.
  void SeedCell(std::size_t column, uint8_t bit);
  // The four masks of a column together.
  uint8_t ColumnBits(std::size_t column) const;
  // One step of distance: up-left and up-right move up, down-right and down-left down, each also
  // taking over its neighbour's bits on the side it comes from.
  void Propagate();
  // Up-right takes its left neighbour's bits and down-left its right neighbour's; the other two
  // empty.
  void TravelRow();
  bool Empty() const;
  void Clear();

 private:
  Column upLeft_{};
  Column upRight_{};
  Column downRight_{};
  Column downLeft_{};
};

}  // namespace tavlin::lighting::keyboard
