// Where a product's keys sit in its key table. The device keeps 3 bytes per key position (type, code,
// parameter) and says nothing else about its layout: a key is found as the position holding the key's
// default assignment. Once the table has been written, a key the user reassigned no longer shows its
// default, and two keys whose assignments were swapped show each other's; so a position found once is
// kept for the life of the driver, and only keys without one are looked up again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "profiles/default_key_assignments.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

inline constexpr std::size_t kBytesPerKeyPosition = 3;

// For each key its position in the table, or nullopt when it has none.
using KeyPositions = std::vector<std::optional<std::size_t>>;

// The positions of `defaults.size()` keys in a table of `table.size() / 3` positions. A key keeps its
// `known` position while that position lies in the table; otherwise it gets the first position not
// taken by another key that holds its default assignment.
KeyPositions MapKeys(std::span<const uint8_t> table, std::span<const profiles::DefaultAssignment> defaults,
                     const KeyPositions& known);

// Writes each key's assignment at its position; keys without a position (or outside `positions`) and
// positions outside the table are left alone.
void PlaceAssignments(std::span<uint8_t> table, const KeyPositions& positions,
                      std::span<const profiles::KeyListEntry> keys);

}  // namespace tavlin::devices
