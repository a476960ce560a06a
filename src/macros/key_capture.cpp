/*
 * Resolves a keystroke's set-1 scan code and extended flag to a key-table row. FindCaptureRow
 * searches the capture table, and its index is then used directly as a row of kKeyTable.
 * CaptureKey accepts only keyboard-key rows and describes a modifier by its option and any other
 * key by its text key.
 */
#include "macros/key_capture.h"

#include "macros/capture_table.h"
#include "macros/key_function_tables.h"
#include "macros/key_record.h"
#include "macros/key_table.h"

namespace tavlin::macros {

std::optional<int> FindCaptureRow(uint8_t scanCode, bool extended) {
  for (int i = 0; i < kCaptureRowCount; ++i) {
    const CaptureRow& row = kCaptureTable[static_cast<size_t>(i)];
    if (row.scanCode == scanCode && row.extended == extended) return i;
  }
  return std::nullopt;
}

std::optional<CapturedKey> CaptureKey(uint8_t scanCode, bool extended) {
  const auto row = FindCaptureRow(scanCode, extended);
  if (!row) return std::nullopt;
  const AssignmentRow& key = kKeyTable[static_cast<size_t>(*row)];
  if (key.type != TypeByte(AssignmentType::kKeyboardKey)) return std::nullopt;
  // usage takes the row's param; modifierOption starts at -1 and keyText starts empty.
  CapturedKey captured{*row, -1, {}, key.param};
  // Rows below the end of the modifier block get a modifier option from the absolute row number,
  // and their keyText stays empty.
  if (*row < kFirstModifierRow + kModifierRowCount)
    captured.modifierOption = ModifierOptionOfRow(*row);
  else
    captured.keyText = key.textKey;
  return captured;
}

}  // namespace tavlin::macros
