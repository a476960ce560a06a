// The masks the keyboard's ripples travel in: a seeded cell spreads one step of distance per
// propagation, a row dot moves one column per step, and bits leave at the grid's edges.
#include "lighting/travelling_masks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavlin::lighting::keyboard {
namespace {

// Cells (column, bit) set in any of the masks.
std::vector<std::pair<int, int>> Cells(const TravellingMasks& masks) {
  std::vector<std::pair<int, int>> cells;
  for (std::size_t c = 0; c < kColumns; ++c)
    for (int bit = 0; bit < 8; ++bit)
      if (masks.ColumnBits(c) & (1u << bit)) cells.emplace_back(static_cast<int>(c), bit);
  return cells;
}

TEST(TravellingMasks, ASeededCellSpreadsAsADiamondOneStepAPropagation) {
  TravellingMasks masks;
  masks.SeedCell(10, 3);
  for (int step = 1; step <= 3; ++step) {
    masks.Propagate();
    for (const auto& [c, bit] : Cells(masks)) {
      EXPECT_EQ(std::abs(c - 10) + std::abs(bit - 3), step) << "step " << step << ": " << c << "," << bit;
    }
  }
  // The full ring at distance 3 (rows 0-6 in reach): 4 corners and 2 cells on each of the 4 sides.
  EXPECT_EQ(Cells(masks).size(), 12u);
}

TEST(TravellingMasks, BitsLeaveAtTheGridsEdgesAndTheMasksEmpty) {
  TravellingMasks masks;
  masks.SeedCell(0, 0);
  masks.SeedCell(22, 7);
  EXPECT_FALSE(masks.Empty());
  for (int step = 0; step < 40; ++step) masks.Propagate();
  EXPECT_TRUE(masks.Empty());
}

TEST(TravellingMasks, TravelRowSendsOneDotEachWayAlongTheRow) {
  TravellingMasks masks;
  masks.SeedCell(5, 2);
  masks.TravelRow();
  EXPECT_EQ(Cells(masks), (std::vector<std::pair<int, int>>{{4, 2}, {6, 2}}));
  for (int step = 0; step < 5; ++step) masks.TravelRow();
  EXPECT_EQ(Cells(masks), (std::vector<std::pair<int, int>>{{11, 2}}));  // the left dot has left the grid
  masks.Clear();
  EXPECT_TRUE(masks.Empty());
}

TEST(TravellingMasks, SeedsOutsideTheGridAreIgnored) {
  TravellingMasks masks;
  masks.SeedCell(23, 0);
  masks.SeedCell(0, 8);
  EXPECT_TRUE(masks.Empty());
  EXPECT_EQ(masks.ColumnBits(99), 0);
}

}  // namespace
}  // namespace tavlin::lighting::keyboard
