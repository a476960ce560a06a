/*
 * Picks the assignments a key-table write can carry, keeping list order. Their macro assignments
 * are prepared either through the hooks or by reverting them to the key's defaults.
 */
#include "devices/placed_keys.h"

namespace tavlin::devices {

std::vector<profiles::KeyListEntry> PlacedKeys(std::span<const profiles::KeyListEntry> keys,
                                               const KeyPositions& positions) {
  std::vector<profiles::KeyListEntry> placed;
  for (const profiles::KeyListEntry& key : keys)
    if (key.keyIndex < positions.size() && positions[key.keyIndex]) placed.push_back(key);
  return placed;
}

std::vector<profiles::KeyListEntry> KeysForTable(std::span<const profiles::KeyListEntry> keys,
                                                 const KeyPositions& positions, KeyMacroHooks* hooks,
                                                 const MacroProduct& product) {
  std::vector<profiles::KeyListEntry> placed = PlacedKeys(keys, positions);
  if (hooks) {
    hooks->NumberMacroAssignments(placed, product);
    return placed;
  }
  for (profiles::KeyListEntry& key : placed) {
    if (!IsMacroAssignment(key.type)) continue;
    key.type = key.defaultType;
    key.code = key.defaultCode;
    key.param = key.defaultParam;
  }
  return placed;
}

}  // namespace tavlin::devices
