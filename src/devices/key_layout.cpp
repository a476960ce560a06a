/*
 * Maps keys to positions in a 3-byte-per-position key table and writes assignments back at those
 * positions. MapKeys first keeps known positions, then searches for defaults.
 */
#include "devices/key_layout.h"

#include <algorithm>

namespace tavlin::devices {

namespace {

bool Holds(std::span<const uint8_t> table, std::size_t position, const profiles::DefaultAssignment& key) {
  // Position 5 starts at byte 15, and its type, code and param sit in bytes 15 to 17.
  const std::size_t at = kBytesPerKeyPosition * position;
  return table[at] == key.type && table[at + 1] == key.code && table[at + 2] == key.param;
}

}  // namespace

KeyPositions MapKeys(std::span<const uint8_t> table, std::span<const profiles::DefaultAssignment> defaults,
                     const KeyPositions& known) {
  const std::size_t positionCount = table.size() / kBytesPerKeyPosition;
  KeyPositions positions(defaults.size());
  std::vector<bool> taken(positionCount, false);
  // Known positions are claimed first in key order, so a later key naming a taken or out-of-range
  // position is searched for again.
  for (std::size_t key = 0; key < defaults.size() && key < known.size(); ++key) {
    const std::optional<std::size_t> position = known[key];
    if (!position || *position >= positionCount || taken[*position]) continue;
    positions[key] = position;
    taken[*position] = true;
  }
  for (std::size_t key = 0; key < defaults.size(); ++key) {
    if (positions[key]) continue;
    for (std::size_t p = 0; p < positionCount; ++p) {
      // The scan stops at the lowest free position holding the key's default, so two keys with the
      // same default get different positions in key order.
      if (taken[p] || !Holds(table, p, defaults[key])) continue;
      positions[key] = p;
      taken[p] = true;
      break;
    }
  }
  return positions;
}

void PlaceAssignments(std::span<uint8_t> table, const KeyPositions& positions,
                      std::span<const profiles::KeyListEntry> keys) {
  for (const profiles::KeyListEntry& key : keys) {
    if (key.keyIndex >= positions.size() || !positions[key.keyIndex]) continue;
    const std::size_t at = kBytesPerKeyPosition * *positions[key.keyIndex];
    // This guards against positions found for a longer table than the one being written.
    if (at + kBytesPerKeyPosition > table.size()) continue;
    table[at] = key.type;
    table[at + 1] = key.code;
    table[at + 2] = key.param;
  }
}

}  // namespace tavlin::devices
