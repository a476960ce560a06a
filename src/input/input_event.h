// One event of a device's own input as the kernel's input layer reports it (struct input_event):
// type, code and value as the kernel numbers them, and when it happened in milliseconds on the event's
// clock (the monotonic clock when the reader asks for it).
#pragma once

#include <cstdint>

namespace tavlin::input {

struct InputEvent {
  uint16_t type = 0;
  uint16_t code = 0;
  int32_t value = 0;
  uint64_t ms = 0;
  bool operator==(const InputEvent&) const = default;
};

// Kernel values of a key event.
inline constexpr int32_t kKeyReleased = 0;
inline constexpr int32_t kKeyPressed = 1;
inline constexpr int32_t kKeyRepeated = 2;

}  // namespace tavlin::input
