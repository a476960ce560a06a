// Finding the keys in a key table by their default assignments, and placing assignments there.
#include "devices/key_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin::devices {
namespace {

using profiles::DefaultAssignment;
using profiles::KeyListEntry;

// kA and kB share the first byte and differ in the second, while kC differs in the first. MapKeys
// answers one position per entry of kDefaults, in this order.
constexpr DefaultAssignment kA{0x10, 0x01, 0x00};
constexpr DefaultAssignment kB{0x10, 0x02, 0x00};
constexpr DefaultAssignment kC{0x13, 0x01, 0x00};
const std::vector<DefaultAssignment> kDefaults = {kA, kB, kC};

// Lays the triples out back to back as type, code, param, so position i takes bytes 3i to 3i+2.
std::vector<uint8_t> Table(std::initializer_list<DefaultAssignment> positions) {
  std::vector<uint8_t> table;
  for (const DefaultAssignment& a : positions) table.insert(table.end(), {a.type, a.code, a.param});
  return table;
}

// Fills a position with a triple equal to none of kDefaults.
constexpr DefaultAssignment kEmpty{0, 0, 0};

// Each expected list holds the positions found for kA, kB and kC in that order. In the factory
// table kA sits at 2, kB at 3 and kC at 1, giving {2, 3, 1}.
TEST(KeyLayout, KeysAreFoundByTheirDefaults) {
  struct Case {
    const char* name;
    std::vector<uint8_t> table;
    KeyPositions known;
    KeyPositions expected;
  };
  const Case cases[] = {
      {"factory table", Table({kEmpty, kC, kA, kB}), {}, {2, 3, 1}},
      {"a key the table does not show", Table({kA, kEmpty, kB}), {}, {0, 2, std::nullopt}},
      {"a default twice: the first position, once", Table({kA, kA, kB, kC}), {}, {0, 2, 3}},
      {"a reassigned key shows another's default", Table({kB, kB, kC}), {}, {std::nullopt, 0, 2}},
      {"known positions stay when the table was rewritten", Table({kB, kA, kC}), {0, 1, 2}, {0, 1, 2}},
      {"a known position outside the table is looked up again",
       Table({kA, kC}),
       {0, 5, 1},
       {0, std::nullopt, 1}},
      {"only unknown keys are looked up", Table({kEmpty, kA, kC, kB}), {std::nullopt, 3}, {1, 3, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(MapKeys(c.table, kDefaults, c.known), c.expected) << c.name;
}

// The positions put key 0 at position 2 and key 2 at position 1, so bytes 6 to 8 and 3 to 5
// change. Key 1 has no position and key 7 lies past the list, so bytes 0 to 2 and 9 to 11 stay as
// they were.
TEST(KeyLayout, AssignmentsGoToTheirKeysPositionsOnly) {
  std::vector<uint8_t> table = Table({kEmpty, kC, kA, kB});
  const std::vector<uint8_t> untouched = table;
  const KeyPositions positions = {2, std::nullopt, 1};
  const std::vector<KeyListEntry> keys = {{0, 0x20, 0x00, 0x04, 0, 0x10, 0x01, 0x00},   // key 0 becomes "A"
                                          {1, 0x20, 0x00, 0x05, 1, 0x10, 0x02, 0x00},   // key 1 has no place
                                          {2, 0xA0, 0x1B, 0x00, 2, 0x13, 0x01, 0x00},   // key 2
                                          {7, 0x20, 0x00, 0x06, 7, 0x00, 0x00, 0x00}};  // no such key
  PlaceAssignments(table, positions, keys);
  std::vector<uint8_t> expected = untouched;
  expected[6] = 0x20;
  expected[7] = 0x00;
  expected[8] = 0x04;
  expected[3] = 0xA0;
  expected[4] = 0x1B;
  expected[5] = 0x00;
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace tavlin::devices
