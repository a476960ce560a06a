#include "products/keyboard/keyboard_key_map.h"

#include <algorithm>

namespace tavlin::devices {

namespace {

using profiles::kKeyboardDefaultKeys;

bool SameAssignment(const profiles::DefaultAssignment& a, const profiles::DefaultAssignment& b) {
  return a.type == b.type && a.code == b.code && a.param == b.param;
}

bool Holds(std::span<const uint8_t> table, std::size_t position, const profiles::DefaultAssignment& key) {
  const std::size_t at = kBytesPerKeyPosition * position;
  return SameAssignment({table[at], table[at + 1], table[at + 2]}, key);
}

// The position holding key `key`'s default and the key's own light, not taken by a key found before.
std::optional<std::size_t> PositionByLight(std::span<const uint8_t> table, std::span<const uint8_t> lights,
                                           std::size_t key, const std::vector<bool>& taken) {
  const std::size_t count = std::min(taken.size(), lights.size());
  for (std::size_t p = 0; p < count; ++p)
    if (!taken[p] && lights[p] == key && Holds(table, p, kKeyboardDefaultKeys[key])) return p;
  return std::nullopt;
}

}  // namespace

bool SharesDefault(std::size_t key) {
  if (key >= kKeyboardDefaultKeys.size()) return false;
  return std::count_if(kKeyboardDefaultKeys.begin(), kKeyboardDefaultKeys.end(), [key](const auto& other) {
           return SameAssignment(other, kKeyboardDefaultKeys[key]);
         }) > 1;
}

KeyPositions MapKeyboardKeys(std::span<const uint8_t> table, std::span<const uint8_t> lightPositions,
                             const KeyPositions& known) {
  // Keys with a default of their own: found by it, as every product's keys are. The others are left out
  // of that search (an empty known list keeps nothing of theirs) and placed by their light below.
  KeyPositions unique(known.begin(), known.end());
  unique.resize(kKeyboardDefaultKeys.size());
  std::array<profiles::DefaultAssignment, profiles::kKeyboardKeyCount> searched = kKeyboardDefaultKeys;
  // A default no position can hold (type 0xFF is no assignment type) keeps a shared key out of the search.
  for (std::size_t key = 0; key < searched.size(); ++key)
    if (SharesDefault(key)) searched[key] = {0xFF, 0xFF, 0xFF};
  KeyPositions positions = MapKeys(table, searched, unique);

  const std::size_t positionCount = table.size() / kBytesPerKeyPosition;
  std::vector<bool> taken(positionCount, false);
  for (const auto& position : positions)
    if (position && *position < positionCount) taken[*position] = true;
  for (std::size_t key = 0; key < positions.size(); ++key) {
    if (!SharesDefault(key) || positions[key]) continue;
    positions[key] = PositionByLight(table, lightPositions, key, taken);
    if (positions[key]) taken[*positions[key]] = true;
  }
  return positions;
}

KeyboardKeyMap KeyMapOf(const KeyPositions& positions) {
  KeyboardKeyMap map;
  map.fill(kNoKeyPosition);
  for (std::size_t key = 0; key < map.size() && key < positions.size(); ++key)
    if (positions[key] && *positions[key] < kNoKeyPosition) map[key] = static_cast<uint8_t>(*positions[key]);
  return map;
}

KeyboardKeyMap KeyLightMapOf(const KeyPositions& positions, std::span<const uint8_t> lightPositions) {
  KeyboardKeyMap map;
  map.fill(kNoKeyLight);
  for (std::size_t key = 0; key < map.size() && key < positions.size(); ++key)
    if (positions[key] && *positions[key] < lightPositions.size()) map[key] = lightPositions[*positions[key]];
  return map;
}

}  // namespace tavlin::devices
