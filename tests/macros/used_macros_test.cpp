// Which macros a device gets, in which order, and the codes its key table then carries.
#include "macros/used_macros.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin::macros {
namespace {

using profiles::KeyListEntry;

// Builds an entry from index, type, code and parameter. The remaining fields are derived from the
// index, so two keys never compare equal by accident.
KeyListEntry Key(uint16_t index, uint8_t type, uint8_t code, uint8_t param = 0) {
  return {index, type, code, param, index, 0x10, static_cast<uint8_t>(index + 1), 0};
}

struct UsedCase {
  const char* name;
  std::vector<KeyListEntry> keys;
  std::vector<uint8_t> positions;
  // `positions` gives each key's place by key index, `keyPositions` is the key table's size, and
  // `macroCount` is the number of macros in the list.
  std::size_t keyPositions;
  std::size_t macroCount;
  std::vector<int> used;
  std::vector<KeyListEntry> device;  // AssignmentsForDevice
};

void PrintTo(const UsedCase& c, std::ostream* os) { *os << c.name; }

class UsedMacrosTest : public ::testing::TestWithParam<UsedCase> {};

// The first check gives the list indices in order of first use. The second shows each placed macro
// key with its code replaced by that macro's place in the list.
TEST_P(UsedMacrosTest, CollectsInOrderOfFirstUseAndRewritesCodes) {
  const KeyPlacement placement{GetParam().positions, GetParam().keyPositions};
  EXPECT_EQ(CollectUsedMacros(GetParam().keys, placement, GetParam().macroCount), GetParam().used);
  EXPECT_EQ(AssignmentsForDevice(GetParam().keys, placement, GetParam().macroCount), GetParam().device);
}

// Macros 5 and 2 become codes 0 and 1. A macro on two keys is collected once, and both keys get 0.
// Macro 7 with only 7 in the list is never collected, and its placed key becomes the plain entry
// shown. Keys at 170, at 255, at 16 with a table of 16, or with no position entry are not placed
// and keep their code, while position 15 is placed.
INSTANTIATE_TEST_SUITE_P(
    Keys, UsedMacrosTest,
    ::testing::Values(UsedCase{"MacrosFiveThenTwo",
                               {Key(0, 0x70, 5, 1), Key(1, 0x10, 1), Key(2, 0x71, 2, 9)},
                               {3, 4, 5},
                               16,
                               8,
                               {5, 2},
                               {Key(0, 0x70, 0, 1), Key(1, 0x10, 1), Key(2, 0x71, 1, 9)}},
                      UsedCase{"OneMacroOnTwoKeysOnce",
                               {Key(0, 0x70, 3), Key(1, 0x71, 1), Key(2, 0x70, 3, 2)},
                               {0, 1, 2},
                               16,
                               4,
                               {3, 1},
                               {Key(0, 0x70, 0), Key(1, 0x71, 1), Key(2, 0x70, 0, 2)}},
                      UsedCase{"MacroTheListDoesNotHave",
                               {Key(0, 0x70, 7, 2), Key(1, 0x70, 6)},
                               {0, 1},
                               16,
                               7,
                               {6},
                               {{0, 0x10, 1, 0, 0, 0x10, 1, 0}, Key(1, 0x70, 0)}},
                      // The mouse marks a key it did not find with 170, the keyboard with 255: neither is a
                      // place in the key table, so neither key's macro is uploaded.
                      UsedCase{"MouseUnmappedMark",
                               {Key(0, 0x70, 0), Key(1, 0x70, 1), Key(2, 0x70, 2)},
                               {170, 0, 255},
                               16,
                               3,
                               {1},
                               {Key(0, 0x70, 0), Key(1, 0x70, 0), Key(2, 0x70, 2)}},
                      UsedCase{"PositionBeyondTheTable",
                               {Key(0, 0x70, 0), Key(1, 0x70, 1)},
                               {16, 15},
                               16,
                               2,
                               {1},
                               {Key(0, 0x70, 0), Key(1, 0x70, 0)}},
                      UsedCase{"KeysWithoutAPositionEntry",
                               {Key(0, 0x70, 0), Key(1, 0x70, 1)},
                               {2},
                               16,
                               2,
                               {0},
                               {Key(0, 0x70, 0), Key(1, 0x70, 1)}},
                      UsedCase{"NoMacroKeys",
                               {Key(0, 0x20, 0, 4), Key(1, 0x10, 2)},
                               {0, 1},
                               16,
                               5,
                               {},
                               {Key(0, 0x20, 0, 4), Key(1, 0x10, 2)}}),
    [](const ::testing::TestParamInfo<UsedCase>& p) { return std::string(p.param.name); });

// A key is placed when its index has an entry and that entry is below the table size: 169 is
// inside 170, 170 and 255 are not, and index 4 has no entry. A size of 0 places nothing.
TEST(KeyPlacementTest, AKeyIsPlacedWhenItsPositionLiesInTheTable) {
  const std::vector<uint8_t> positions = {0, 169, 170, 255};
  const KeyPlacement keyboard{positions, 170};
  EXPECT_TRUE(keyboard.Placed(0));
  EXPECT_TRUE(keyboard.Placed(1));
  EXPECT_FALSE(keyboard.Placed(2));
  EXPECT_FALSE(keyboard.Placed(3));
  EXPECT_FALSE(keyboard.Placed(4));
  const KeyPlacement unread{positions, 0};  // before the key table was read
  EXPECT_FALSE(unread.Placed(0));
}

}  // namespace
}  // namespace tavlin::macros
