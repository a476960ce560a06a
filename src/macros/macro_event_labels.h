// What the macro editor shows for an event and the mouse actions it can insert: the name's text key,
// the row's styles, and the events behind each menu item and move button.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "macros/macro_event.h"

namespace tavlin::macros {

struct EventLabel {
  std::string_view nameKey;  // "keyboard_key_A", "mouse_key_left" ...; empty for the old mouse types 2 and 3
  bool keyboard = false;     // a key or modifier (its own style), else a mouse event
  bool move = false;         // a move shows its distance; the others show press or release
};

EventLabel LabelOf(const MacroEvent& event);

// The HID mouse button bits and their names.
struct MouseButtonRow {
  uint8_t button;
  std::string_view nameKey;
  std::string_view menuName;  // the menu items' stem: "left" gives "left_down", "left_up", "left_click"
};
inline constexpr MouseButtonRow kMacroMouseButtons[] = {
    {0x01, "mouse_key_left", "left"},     {0x02, "mouse_key_right", "right"},
    {0x04, "mouse_key_middle", "middle"}, {0x10, "mouse_key_forward", "forward"},
    {0x08, "mouse_key_back", "back"},
};

// The events of a menu item ("left_down", "right_click" ...), each with `delay`; none for an item that
// inserts nothing.
std::optional<std::vector<MacroEvent>> MenuItemEvents(std::string_view item, uint16_t delay);

enum class MoveDirection { kLeft, kRight, kUp, kDown };
// A pointer move; the distance is the low 8 bits of what was typed.
MacroEvent MoveEvent(MoveDirection direction, unsigned distance, uint16_t delay);

}  // namespace tavlin::macros
