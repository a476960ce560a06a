// The keyboard's own key presses as its reactive light modes take them: the key position a Linux key
// code stands for on this keyboard. Made from the tables of the keys' default assignments (which key a
// keystroke names) and the positions the keyboard's key table gave each key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "devices/key_layout.h"

namespace tavlin::devices {

inline constexpr std::size_t kFollowedKeyCodes = 256;  // the Linux codes of keyboard keys lie below
inline constexpr uint8_t kNoPressPosition = 255;
using KeyPressPositions = std::array<uint8_t, kFollowedKeyCodes>;

// The position of the key each Linux key code names, kNoPressPosition for codes the keyboard has no key
// for (or whose key has no position).
KeyPressPositions KeyPressPositionsOf(const KeyPositions& positions);

// The light modes that follow key presses: the reactive keys, the reactive colour, the ripple and the
// reactive keys over another mode.
bool FollowsKeyPresses(uint8_t mode);

}  // namespace tavlin::devices
