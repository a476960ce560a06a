// Linux key codes (evdev, as the kernel's input layer numbers keys) to PC set-1 scan codes with the
// extended-key flag, the form the capture table is keyed by. X11 and Wayland report a key's native
// scan code as its evdev code + 8.
#pragma once

#include <cstdint>
#include <optional>

#include "macros/capture_table.h"

namespace tavlin::macros {

inline constexpr uint32_t kXkbKeycodeOffset = 8;

// The set-1 code of an evdev key code; none for keys without one.
std::optional<CaptureRow> Set1FromEvdev(uint32_t evdevCode);
// The same from a native scan code as X11 and Wayland report it (evdev + 8).
std::optional<CaptureRow> Set1FromNativeScanCode(uint32_t nativeScanCode);

}  // namespace tavlin::macros
