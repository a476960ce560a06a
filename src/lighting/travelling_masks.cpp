/*
 * Moves ripple bits through four masks indexed by column. A seed sets one cell in all four masks.
 * Propagate shifts each mask's own bits one row and takes its neighbour's bits one column over.
 * TravelRow moves two masks sideways only and clears the other two. Both read copies of the old
 * masks, so a bit moves exactly one place per call.
 */
#include "lighting/travelling_masks.h"

namespace tavlin::lighting::keyboard {
namespace {

using Column = TravellingMasks::Column;

// The old value of a neighbour; outside the grid counts as empty.
uint8_t At(const Column& mask, std::ptrdiff_t column) {
  return column < 0 || column >= static_cast<std::ptrdiff_t>(kColumns) ? 0 : mask[static_cast<std::size_t>(column)];
}

// Bit r is row r, so a right shift moves a bit up toward row 0 and a left shift moves it down.
// Bits pushed past bit 0 or bit 7 are lost.
uint8_t Up(uint8_t bits) { return static_cast<uint8_t>(bits >> 1); }
uint8_t Down(uint8_t bits) { return static_cast<uint8_t>(bits << 1); }

}  // namespace

void TravellingMasks::SeedCell(std::size_t column, uint8_t bit) {
  // Columns past the grid and bits above 7 are ignored.
  if (column >= kColumns || bit > 7) return;
  const auto bits = static_cast<uint8_t>(1u << bit);
  for (Column* mask : {&upLeft_, &upRight_, &downRight_, &downLeft_}) (*mask)[column] |= bits;
}

uint8_t TravellingMasks::ColumnBits(std::size_t column) const {
  if (column >= kColumns) return 0;
  return static_cast<uint8_t>(upLeft_[column] | upRight_[column] | downRight_[column] | downLeft_[column]);
}

void TravellingMasks::Propagate() {
  const Column upLeft = upLeft_, upRight = upRight_, downRight = downRight_, downLeft = downLeft_;
  for (std::size_t c = 0; c < kColumns; ++c) {
    const auto i = static_cast<std::ptrdiff_t>(c);
    // Example: a seed at column 5, row 3 leaves row 2 in column 5 and row 3 in column 4 of
    // up-left. Across all four masks the union is the four cells at distance one, and the seed
    // cell itself is gone.
    upLeft_[c] = static_cast<uint8_t>(Up(upLeft[c]) | At(upLeft, i + 1));
    upRight_[c] = static_cast<uint8_t>(Up(upRight[c]) | At(upRight, i - 1));
    downRight_[c] = static_cast<uint8_t>(Down(downRight[c]) | At(downRight, i - 1));
    downLeft_[c] = static_cast<uint8_t>(Down(downLeft[c]) | At(downLeft, i + 1));
  }
}

void TravellingMasks::TravelRow() {
  const Column upRight = upRight_, downLeft = downLeft_;
  for (std::size_t c = 0; c < kColumns; ++c) {
    const auto i = static_cast<std::ptrdiff_t>(c);
    // Rows do not change here. Up-right moves one column right and down-left one column left, and
    // bits pushed off either edge are lost.
    upRight_[c] = At(upRight, i - 1);
    downLeft_[c] = At(downLeft, i + 1);
  }
  upLeft_.fill(0);
  downRight_.fill(0);
}

bool TravellingMasks::Empty() const {
  for (std::size_t c = 0; c < kColumns; ++c) {
    if (ColumnBits(c) != 0) return false;
  }
  return true;
}

void TravellingMasks::Clear() {
  upLeft_.fill(0);
  upRight_.fill(0);
  downRight_.fill(0);
  downLeft_.fill(0);
}

}  // namespace tavlin::lighting::keyboard
