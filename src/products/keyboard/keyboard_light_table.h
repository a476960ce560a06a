// The keyboard's per-key light table (custom groups written with 0x0B, streamed frames with 0x12): three
// bytes per light index (red, green, blue, each scaled by the light's brightness); only lights a key of
// the keyboard has are filled, the rest stay 0. It is as long as the keyboard's key table has positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "lighting/light_entries.h"
#include "products/keyboard/keyboard_key_map.h"

namespace tavlin::devices {

inline constexpr std::size_t kLightTableSlotSize = 512;
// Groups live at group x 512 and the protocol's offsets have 16 bits: a group past this one would wrap
// onto group (group - 128) and overwrite its colours.
inline constexpr int kHighestCustomGroup = 0x10000 / kLightTableSlotSize - 1;
// Custom tables carry the lights below this one.
inline constexpr std::size_t kCustomLightLimit = 171;

// The table of `bytes` bytes from the entries of the lights the keys have (`keyLightMap`); lights at or
// above `lightLimit` stay 0.
std::vector<uint8_t> BuildKeyLightTable(const lighting::LightEntries& lights,
                                        const KeyboardKeyMap& keyLightMap, std::size_t bytes,
                                        std::size_t lightLimit = kNoKeyLight);

}  // namespace tavlin::devices
