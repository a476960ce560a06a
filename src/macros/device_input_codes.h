// A product's own input events (Linux key and button codes) as the recording and the key capture take
// them: a keystroke as its set-1 scan code with the extended flag, a mouse button as its message. Tables,
// one row per code.
#pragma once

#include <cstdint>
#include <optional>

#include "input/input_event.h"
#include "macros/capture_table.h"
#include "macros/macro_recorder.h"

namespace tavlin::macros {

struct DeviceKeystroke {
  CaptureRow key;
  bool down = false;
};
struct DeviceButton {
  MouseMessage message;
  uint16_t xButton = 0;
};

// A key press or release (auto-repeat, other keys and other events: none).
std::optional<DeviceKeystroke> KeystrokeOf(const input::InputEvent& event);
// A mouse button's press or release (none for other events and buttons).
std::optional<DeviceButton> MouseButtonOf(const input::InputEvent& event);

}  // namespace tavlin::macros
