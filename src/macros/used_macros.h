// Which macros a device needs, and the key assignments as its key table takes them: a macro key's
// code on the device is the macro's place in the uploaded image, not its index in the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "profiles/profile_records.h"

namespace tavlin::macros {

// Where each key of a product sits in the device's key table. Key j is on the device when
// positions[j] is below keyPositions (information block byte 5). Whatever a driver marks an
// unplaced key with (the keyboard 255, the mouse 170) lies at or beyond the table, so both read
// as unplaced; no marker value is needed.
struct KeyPlacement {
  std::span<const uint8_t> positions;
  std::size_t keyPositions = 0;

  bool Placed(std::size_t key) const { return key < positions.size() && positions[key] < keyPositions; }
};

// The list indices of the macros placed keys run, each once, in order of first use. Assignments
// naming a macro at or beyond macroCount are not counted.
std::vector<int> CollectUsedMacros(std::span<const profiles::KeyListEntry> keys,
                                   const KeyPlacement& placement, std::size_t macroCount);

// The keys with each placed macro key's code rewritten to its macro's place in
// CollectUsedMacros, and keys naming a macro at or beyond macroCount given their default.
// Keys that are not placed are returned as they are; they are never written.
std::vector<profiles::KeyListEntry> AssignmentsForDevice(std::span<const profiles::KeyListEntry> keys,
                                                         const KeyPlacement& placement,
                                                         std::size_t macroCount);

}  // namespace tavlin::macros
