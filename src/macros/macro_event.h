// One event of a macro as its event document keeps it, and the 4 bytes a device replays it from.
#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <optional>

namespace tavlin::macros {

enum class MacroEventType : uint8_t {
  kMouseButtonEvent = 1,  // "Button": HID mouse button bit
  kMouseMoveX = 4,        // "Button": distance; "down" moves left, "up" right
  kMouseMoveY = 5,        // "Button": distance; "down" moves up, "up" down
  kModifierKeyEvent = 9,  // "Button": HID modifier bit
  kKeyEvent = 10,         // "Button": HID keyboard usage
};

// The types above and the older mouse events 2 and 3, which are kept and replayed as they are.
bool IsMacroEventType(int64_t type);

struct MacroEvent {
  uint8_t type = 0;    // "Type", one of IsMacroEventType
  uint8_t button = 0;  // "Button"
  bool down = false;   // "Action" "down"; any other text is "up"
  uint16_t delay = 0;  // "Delay": milliseconds to wait after this event

  bool operator==(const MacroEvent&) const = default;
};

struct ParsedEvent {
  std::optional<MacroEvent> event;  // none when the element cannot be replayed
  bool delayUnreadable = false;     // "Delay" was there but no decimal number: read as 0
  bool delayCut = false;            // "Delay" was above kMaxDelay: read as kMaxDelay
};

// An element of "Events". It must be an object with an integer "Type" of a known type and an
// integer "Button" of 0-255; an event of another type or button would reach the device as
// something it was never recorded as. "Delay" is the decimal text the files keep (a plain
// number is taken too); a missing one is 0.
ParsedEvent ParseMacroEvent(const Json::Value& element);

// The element as the editor writes it: "Delay" as decimal text.
Json::Value MacroEventToJson(const MacroEvent& event);

// The device form: delay (u16 little-endian), type with kPressBit set for "down", button.
inline constexpr uint8_t kPressBit = 0x80;
inline constexpr std::size_t kDeviceMacroEventSize = 4;

struct DeviceMacroEvent {
  uint16_t delay = 0;
  uint8_t type = 0;  // kPressBit included
  uint8_t button = 0;

  bool operator==(const DeviceMacroEvent&) const = default;
  std::array<uint8_t, kDeviceMacroEventSize> Bytes() const;
};

DeviceMacroEvent ToDeviceEvent(const MacroEvent& event);

}  // namespace tavlin::macros
