/*
 * Turns Linux evdev input events into the forms the macro code uses. A key press or release
 * becomes a set-1 capture row with a down flag. A mouse button press or release becomes a down or
 * up message plus an X-button number taken from a seven-row table. Both converters run
 * PressOrRelease first, so any other event gives no value.
 */
#include "macros/device_input_codes.h"

#include <linux/input-event-codes.h>

#include <array>

#include "macros/native_scan_codes.h"

namespace tavlin::macros {
namespace {

struct ButtonRow {
  uint16_t code;  // BTN_*
  MouseMessage down;
  MouseMessage up;
  // Which X button the message names; 0 for the left, right and middle rows, which are not X
  // buttons.
  uint16_t xButton;
};

// Mice report their side buttons as BTN_SIDE and BTN_EXTRA, some as BTN_BACK and BTN_FORWARD.
constexpr std::array<ButtonRow, 7> kButtons{{
    {BTN_LEFT, MouseMessage::kLeftDown, MouseMessage::kLeftUp, 0},
    {BTN_RIGHT, MouseMessage::kRightDown, MouseMessage::kRightUp, 0},
    {BTN_MIDDLE, MouseMessage::kMiddleDown, MouseMessage::kMiddleUp, 0},
    {BTN_SIDE, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonBack},
    {BTN_EXTRA, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonForward},
    {BTN_BACK, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonBack},
    {BTN_FORWARD, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonForward},
}};

// Mouse buttons also arrive as EV_KEY, so both converters share this filter; an EV_KEY value other
// than press or release, such as a repeat, is dropped.
bool PressOrRelease(const input::InputEvent& event) {
  return event.type == EV_KEY && (event.value == input::kKeyPressed || event.value == input::kKeyReleased);
}

}  // namespace

std::optional<DeviceKeystroke> KeystrokeOf(const input::InputEvent& event) {
  if (!PressOrRelease(event)) return std::nullopt;
  // An evdev code that Set1FromEvdev cannot map gives no keystroke.
  const std::optional<CaptureRow> key = Set1FromEvdev(event.code);
  if (!key) return std::nullopt;
  return DeviceKeystroke{*key, event.value == input::kKeyPressed};
}

// The first row with the event's code wins, so BTN_SIDE and BTN_BACK both name the back X button;
// a BTN_SIDE press yields {kXDown, kXButtonBack}.
std::optional<DeviceButton> MouseButtonOf(const input::InputEvent& event) {
  if (!PressOrRelease(event)) return std::nullopt;
  for (const ButtonRow& row : kButtons)
    if (row.code == event.code)
      return DeviceButton{event.value == input::kKeyPressed ? row.down : row.up, row.xButton};
  return std::nullopt;
}

}  // namespace tavlin::macros
