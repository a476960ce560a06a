// Where the keyboard's keys sit: every key with a default of its own is found by it; the keys that share
// the plain default 20 00 00 (18-20, 104 and the picture's places without a key) each take only the
// position that holds it with their own light, so no two of them ever share a position.
#include "products/keyboard/keyboard_key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace tavlin::devices {
namespace {

using profiles::kKeyboardDefaultKeys;

constexpr std::size_t kPositions = 126;
constexpr std::size_t kShift = 5;  // key j at position (j + 5) mod 126
constexpr std::size_t kSharedKeys[] = {18, 19, 20, 104};

struct Layout {
  std::vector<uint8_t> table = std::vector<uint8_t>(3 * kPositions, 0);
  std::vector<uint8_t> lights = std::vector<uint8_t>(kPositions, 0xFF);

  // Key j's default and light j at its factory position, for the 126 keys the keyboard has.
  static Layout Factory() {
    Layout layout;
    for (std::size_t key = 0; key < kPositions; ++key) layout.Put((key + kShift) % kPositions, key);
    return layout;
  }
  void Put(std::size_t position, std::size_t key) {
    const profiles::DefaultAssignment& a = kKeyboardDefaultKeys[key];
    table[3 * position] = a.type;
    table[3 * position + 1] = a.code;
    table[3 * position + 2] = a.param;
    lights[position] = static_cast<uint8_t>(key);
  }
  void Clear(std::size_t position) {
    std::fill_n(table.begin() + static_cast<std::ptrdiff_t>(3 * position), 3, uint8_t{0});
    lights[position] = 0xFF;
  }
};

std::size_t FactoryPosition(std::size_t key) { return (key + kShift) % kPositions; }

TEST(KeyboardKeyMap, OnlyThePlainDefaultIsShared) {
  for (std::size_t key = 0; key < kKeyboardDefaultKeys.size(); ++key) {
    const bool plain = std::ranges::find(kSharedKeys, key) != std::end(kSharedKeys) || key >= 126;
    EXPECT_EQ(SharesDefault(key), plain) << "key " << key;
  }
}

TEST(KeyboardKeyMap, EveryKeyOfTheKeyboardHasAPositionOfItsOwn) {
  const Layout layout = Layout::Factory();
  const KeyPositions positions = MapKeyboardKeys(layout.table, layout.lights, {});
  std::set<std::size_t> used;
  for (std::size_t key = 0; key < kPositions; ++key) {
    ASSERT_TRUE(positions[key]) << "key " << key;
    EXPECT_EQ(*positions[key], FactoryPosition(key)) << "key " << key;
    used.insert(*positions[key]);
  }
  EXPECT_EQ(used.size(), kPositions);
  // The picture's places without a key never get one: there is no position left that could be theirs.
  for (std::size_t key = kPositions; key < positions.size(); ++key) EXPECT_FALSE(positions[key]) << key;
}

TEST(KeyboardKeyMap, KeysSharingADefaultAreToldApartByTheirLights) {
  // The plain keys in the reverse order of their numbers along the table: the first position holding
  // 20 00 00 is key 104's, the last key 18's.
  Layout layout = Layout::Factory();
  const std::size_t reversed[] = {104, 20, 19, 18};
  for (std::size_t i = 0; i < 4; ++i) layout.Put(FactoryPosition(kSharedKeys[i]), reversed[i]);
  const KeyPositions positions = MapKeyboardKeys(layout.table, layout.lights, {});
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(positions[reversed[i]], FactoryPosition(kSharedKeys[i])) << "key " << reversed[i];
}

TEST(KeyboardKeyMap, AKeyTheKeyboardLacksStaysWithoutAPosition) {
  // A keyboard without key 104: its place holds no key, and no other key's position is given to it.
  Layout layout = Layout::Factory();
  layout.Clear(FactoryPosition(104));
  const KeyPositions positions = MapKeyboardKeys(layout.table, layout.lights, {});
  EXPECT_FALSE(positions[104]);
  for (std::size_t key : {18, 19, 20}) EXPECT_EQ(positions[key], FactoryPosition(key)) << key;
}

TEST(KeyboardKeyMap, APlainPositionWithAnotherKeysLightIsNotTaken) {
  // Key 19 was reassigned before the program started: its position no longer holds 20 00 00. The
  // positions of 18, 20 and 104 still do, and none of them goes to key 19.
  Layout layout = Layout::Factory();
  layout.table[3 * FactoryPosition(19)] = 0x70;
  const KeyPositions positions = MapKeyboardKeys(layout.table, layout.lights, {});
  EXPECT_FALSE(positions[19]);
  for (std::size_t key : {18, 20, 104}) EXPECT_EQ(positions[key], FactoryPosition(key)) << key;
}

TEST(KeyboardKeyMap, APositionFoundOnceIsKeptAfterTheKeyIsReassigned) {
  Layout layout = Layout::Factory();
  const KeyPositions first = MapKeyboardKeys(layout.table, layout.lights, {});
  for (std::size_t key : {3, 19}) layout.table[3 * FactoryPosition(key)] = 0x70;
  const KeyPositions again = MapKeyboardKeys(layout.table, layout.lights, first);
  EXPECT_EQ(again, first);
}

TEST(KeyboardKeyMap, MapsAsTheDeviceDocumentsNumberThem) {
  Layout layout = Layout::Factory();
  layout.lights[FactoryPosition(7)] = 77;  // a light the keyboard numbers otherwise
  const KeyPositions positions = MapKeyboardKeys(layout.table, layout.lights, {});
  const KeyboardKeyMap keyMap = KeyMapOf(positions);
  const KeyboardKeyMap lightMap = KeyLightMapOf(positions, layout.lights);
  EXPECT_EQ(keyMap[0], FactoryPosition(0));
  EXPECT_EQ(keyMap[125], FactoryPosition(125));
  EXPECT_EQ(keyMap[126], kNoKeyPosition);
  EXPECT_EQ(lightMap[0], 0);
  EXPECT_EQ(lightMap[7], 77);
  EXPECT_EQ(lightMap[169], kNoKeyLight);
}

}  // namespace
}  // namespace tavlin::devices
