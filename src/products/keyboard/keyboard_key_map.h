// Where the keyboard's 170 keys sit in its key table and which light each one has.
//
// A key is found as the position holding its default assignment. Several keys share one default (the
// plain key 20 00 00: keys 18-20, 104 and the 44 places of the picture without a key), so the default
// alone cannot tell them apart: taking the first position that holds it would put all of them on one
// position, and an assignment made on one would land on another key. The keyboard also tells each
// position's light, and each key of the picture has the light of its own number (key j, light j); so a
// key with a shared default takes only the position that holds its default *and* its own light. When the
// keyboard shows no such position the key stays without one: it is never written, rather than written
// over another key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/key_layout.h"
#include "profiles/default_key_assignments.h"

namespace tavlin::devices {

inline constexpr uint8_t kNoKeyPosition = 255;
inline constexpr uint8_t kNoKeyLight = 255;

using KeyboardKeyMap = std::array<uint8_t, profiles::kKeyboardKeyCount>;

// Whether key `key`'s default assignment is another key's too.
bool SharesDefault(std::size_t key);

// The positions of the 170 keys in `table` (3 bytes a position), with `lightPositions` (one light index a
// position). A key keeps its `known` position while that lies in the table (a key the user reassigned no
// longer shows its default); every other key is looked up as above.
KeyPositions MapKeyboardKeys(std::span<const uint8_t> table, std::span<const uint8_t> lightPositions,
                             const KeyPositions& known);

// Key map as the device documents number it: the position of each key, or 255.
KeyboardKeyMap KeyMapOf(const KeyPositions& positions);
// Key light map: the light at each key's position, or 255 for a key without a position.
KeyboardKeyMap KeyLightMapOf(const KeyPositions& positions, std::span<const uint8_t> lightPositions);

}  // namespace tavlin::devices
