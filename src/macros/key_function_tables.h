// The functions the key page offers and the value tables behind its combos. Each row is a record
// template (an identifier, then type, code, param) and, where it has one, the language text key
// of its name. The page's combos list the rows in this order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavlin::macros {

// The function index: the userdata of the function combo's items and the tab of the function switch.
enum class KeyFunction : int {
  kDefault = 0,
  kMouseButton = 1,
  kMouseSwing = 2,
  kMouseWheel = 3,
  kDpiAction = 4,
  kRapidFire = 5,
  kKeyboardKey = 6,
  kMedia = 7,
  kSystem = 8,
  kMacro = 9,
  kGun = 10,
  kComboKey = 11,
};
inline constexpr int kKeyFunctionCount = 12;

struct AssignmentRow {
  uint16_t id;  // identifier of the template (a Windows virtual-key code in the key table)
  uint8_t type;
  uint8_t code;
  uint8_t param;
  std::string_view textKey;  // empty when the row has no name of its own
};

inline constexpr std::array<AssignmentRow, 5> kMouseButtonTable{{
    {0, 0x10, 0x01, 0, "mouse_key_left"},
    {1, 0x10, 0x04, 0, "mouse_key_middle"},
    {2, 0x10, 0x02, 0, "mouse_key_right"},
    {3, 0x10, 0x10, 0, "mouse_key_forward"},
    {4, 0x10, 0x08, 0, "mouse_key_back"},
}};

inline constexpr std::array<AssignmentRow, 3> kDpiActionTable{{
    {0, 0x13, 1, 0, "mouse_key_DPI_add"},
    {1, 0x13, 2, 0, "mouse_key_DPI_sub"},
    {2, 0x13, 3, 0, "mouse_key_DPI_loop"},
}};

// Consumer usages (page 0x0C): code is the usage's low byte, param its high byte.
inline constexpr std::array<AssignmentRow, 18> kMediaTable{{
    {0, 0x30, 0x83, 0x01, "media_text"},      {1, 0x30, 0xCD, 0x00, "media_play"},
    {2, 0x30, 0xB7, 0x00, "media_stop"},      {3, 0x30, 0xB6, 0x00, "media_prev"},
    {4, 0x30, 0xB5, 0x00, "media_next"},      {5, 0x30, 0xEA, 0x00, "media_vol_sub"},
    {6, 0x30, 0xE9, 0x00, "media_vol_add"},   {7, 0x30, 0xE2, 0x00, "media_mute"},
    {8, 0x30, 0x23, 0x02, "web_text"},        {9, 0x30, 0x27, 0x02, "web_refresh"},
    {10, 0x30, 0x26, 0x02, "wed_stop"},       {11, 0x30, 0x24, 0x02, "wed_back"},
    {12, 0x30, 0x25, 0x02, "wed_forward"},    {13, 0x30, 0x2A, 0x02, "wed_favorite"},
    {14, 0x30, 0x21, 0x02, "web_search"},     {15, 0x30, 0x94, 0x01, "media_mypc"},
    {16, 0x30, 0x92, 0x01, "media_calc"},     {17, 0x30, 0x8A, 0x01, "media_mail"},
}};

inline constexpr std::array<AssignmentRow, 3> kSystemTable{{
    {0, 0x40, 0x01, 0, "system_power"},
    {1, 0x40, 0x02, 0, "system_sleep"},
    {2, 0x40, 0x04, 0, "system_wake_up"},
}};

// Ctrl plus a key; the combo's item texts come from the skin.
inline constexpr std::array<AssignmentRow, 11> kComboKeyTable{{
    {0, 0x20, 0x01, 0x12, ""},  // Ctrl+O
    {1, 0x20, 0x01, 0x11, ""},  // Ctrl+N
    {2, 0x20, 0x01, 0x1D, ""},  // Ctrl+Z
    {3, 0x20, 0x01, 0x16, ""},  // Ctrl+S
    {4, 0x20, 0x01, 0x06, ""},  // Ctrl+C
    {5, 0x20, 0x01, 0x1B, ""},  // Ctrl+X
    {6, 0x20, 0x01, 0x19, ""},  // Ctrl+V
    {7, 0x20, 0x01, 0x09, ""},  // Ctrl+F
    {8, 0x20, 0x01, 0x04, ""},  // Ctrl+A
    {9, 0x20, 0x01, 0x2D, ""},  // Ctrl+minus
    {10, 0x20, 0x01, 0x2E, ""},  // Ctrl+equals
}};

// Labels only.
inline constexpr std::array<AssignmentRow, 9> kShortcutTable{{
    {0, 0x22, 0, 0, "custem_cut"},        {1, 0x22, 0, 1, "custem_copy"},  {2, 0x22, 0, 2, "custem_paste"},
    {3, 0x22, 0, 3, "custem_undo"},       {4, 0x22, 0, 4, "custem_select_all"},
    {5, 0x22, 0, 5, "custem_find"},       {6, 0x22, 0, 6, "custem_new"},   {7, 0x22, 0, 7, "custem_save"},
    {8, 0x22, 0, 8, "custem_open"},
}};

inline constexpr std::array<AssignmentRow, 4> kSpecialTable{{
    {0, 0x16, 0x00, 0, "mouse_key_DPI_shift"},
    {1, 0x23, 0x00, 0, "show_window"},
    {2, 0xA0, 0x02, 0, "mouse_key_smart_key"},
    {3, 0xA0, 0x00, 0, "close_text"},
}};

// The combo rows of a table-driven function; empty for the others.
std::span<const AssignmentRow> FunctionTable(KeyFunction function);

// The five modifier options: 0 none, 1 Ctrl, 2 Shift, 3 Alt, 4 Win. A modifier row r (0-7) of the
// key table maps to an option so that left and right share one; an option gives the left bit.
inline constexpr int kModifierOptionCount = 5;
constexpr int ModifierOptionOfRow(int row) { return (row + 1) % 5 + (row + 1) / 5; }
constexpr uint8_t ModifierBitOfOption(int option) {
  return option >= 1 && option <= 4 ? static_cast<uint8_t>(1u << (option - 1)) : uint8_t{0};
}

}  // namespace tavlin::macros
