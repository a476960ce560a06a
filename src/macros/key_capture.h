// A captured keystroke as the key page takes it: the key-table row its scan code names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlin::macros {

struct CapturedKey {
  int row = -1;              // row of the key table
  int modifierOption = -1;   // a modifier: the option it selects; -1 for other keys
  std::string_view keyText;  // text key of a plain key; empty for a modifier
  uint8_t usage = 0;         // the row's param, the record's new param
};

// The first capture row with this scan code and extended flag; none for keys the table lacks.
std::optional<int> FindCaptureRow(uint8_t scanCode, bool extended);

// The key a keystroke names; none when the capture table does not know it or it is no keyboard key.
std::optional<CapturedKey> CaptureKey(uint8_t scanCode, bool extended);

}  // namespace tavlin::macros
