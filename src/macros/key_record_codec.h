// Between a key record and what the key page shows: which function, which row of its combo and
// which numbers. The page reads its controls into PageValues and writes a RecordView back; the
// arithmetic and the choices live here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "macros/key_function_tables.h"
#include "macros/key_record.h"

namespace tavlin::macros {

// An edit's decimal text: its leading digits; text that starts with no digit reads as 0. Large
// values wrap, which keeps the low bits every field is cut to.
uint32_t ReadDecimal(std::string_view text);

// Swing and wheel code: delay in the high nibble, speed in the low one, each cut to 4 bits.
constexpr uint8_t PackDelaySpeed(uint32_t delay, uint32_t speed) {
  return static_cast<uint8_t>((delay & 0x0F) << 4 | (speed & 0x0F));
}

inline constexpr int kDirectionLeftOrUp = 0;
inline constexpr int kDirectionRightOrDown = 1;
// Swing param: bit 7 for right, the count's low 7 bits. Direction is 1 for right, else left.
uint8_t SwingParam(int direction, uint32_t count);
// Wheel param: the count as a signed byte, negative downwards. Direction is 1 for down, else up.
// Counts are cut to 7 bits, except that a downward 128 (the param 0x80 shows that way) stays.
uint8_t WheelParam(int direction, uint32_t count);

struct DirectedCount {
  int direction;
  int count;
};
DirectedCount SwingCount(uint8_t param);
DirectedCount WheelCount(uint8_t param);

// The macro mode combo: modes 0-3 run the macro, mode 4 repeats it a number of times.
inline constexpr int kMacroRepeatMode = 4;

// What the page's controls hold for the selected function.
struct PageValues {
  std::optional<KeyFunction> function;  // none when no function item is selected
  int selection = -1;                   // the function's own combo: table row, macro or gun
  int direction = -1;                   // swing and wheel direction combo
  std::string count, delay, speed;      // swing and wheel edits
  std::string interval, shots;          // rapid-fire edits
  int modifierOption = -1;              // selected modifier option, -1 none
  bool keyTextEmpty = true;
  int macroMode = -1;
  std::string repeat;
  std::size_t macroCount = 0;
};

// The record the page's values describe, starting from `current` (its position and spare byte stay).
KeyRecord BuildRecordFromPage(const PageValues& values, const KeyRecord& current, const KeyRecord& defaults);

// What the page shows for a record.
struct RecordView {
  KeyFunction function = KeyFunction::kDefault;
  int selection = -1;  // row of the function's combo, macro or gun; -1 none
  int direction = -1;
  int count = 0;
  int delay = 0;
  int speed = 0;
  int interval = 0;
  int shots = 0;
  int modifierOption = -1;   // -1 none
  std::string_view keyText;  // text key of the key, empty for none
  int macroMode = -1;
  bool repeatShown = false;
  int repeat = 0;
  KeyRecord record;  // the record as the page keeps it (a key it cannot show is cleared)
};

// `macroCount` is the number of items of the macro combo.
RecordView ShowRecordOnPage(const KeyRecord& record, const KeyRecord& defaults, std::size_t macroCount);

}  // namespace tavlin::macros
