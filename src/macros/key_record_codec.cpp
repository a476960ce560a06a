/*
 * Converts between a key's assignment record and the key page's controls in both directions.
 * BuildRecordFromPage reads PageValues by function index and writes a new triple over the current
 * record. It parses edit text with ReadDecimal and packs delay, speed, direction and count into
 * bytes. ShowRecordOnPage goes the other way: it picks a function and combo row from the record's
 * type and unpacks the same bytes into a RecordView. Each packer has a matching unpacker, so a
 * shown value rebuilds to the same byte within its field width.
 */
#include "macros/key_record_codec.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "macros/key_table.h"

namespace tavlin::macros {
namespace {

constexpr uint8_t kSevenBits = 0x7F;
constexpr uint8_t kSignBit = 0x80;
// A downward wheel count of 128 is kept whole, since 256-128 gives 0x80, the most negative signed
// byte.
constexpr uint32_t kLargestDownCount = 128;
// ShowKeyboardKey sends any modifier code above this to the combo-key function.
constexpr uint8_t kHighestSingleModifier = 0x80;

uint8_t LowByte(uint32_t value) { return static_cast<uint8_t>(value & 0xFF); }

// The record is taken by value, so keyIndex and reserved carry over and only the triple changes.
KeyRecord WithTriple(KeyRecord record, uint8_t type, uint8_t code, uint8_t param) {
  record.type = type;
  record.code = code;
  record.param = param;
  return record;
}

// A negative or past-the-end index, such as -1 for no selection or any index into an empty table,
// gives no row.
std::optional<AssignmentRow> RowAt(std::span<const AssignmentRow> table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return std::nullopt;
  return table[static_cast<size_t>(index)];
}

// When no valid row exists, the current record is returned unchanged.
KeyRecord BuildFromTable(const PageValues& v, const KeyRecord& current) {
  const auto row = RowAt(FunctionTable(*v.function), v.selection);
  return row ? WithTriple(current, row->type, row->code, row->param) : current;
}

KeyRecord BuildKeyboardKey(const PageValues& v, const KeyRecord& current) {
  // An empty key text drops the usage so that only the modifier bit remains; otherwise the usage
  // already in the current record is kept.
  const uint8_t param = v.keyTextEmpty ? 0 : current.param;
  // Option 2 gives bit 0x02; -1 or 0 gives no modifier bit.
  return WithTriple(current, TypeByte(AssignmentType::kKeyboardKey), ModifierBitOfOption(v.modifierOption), param);
}

KeyRecord BuildMacro(const PageValues& v, const KeyRecord& current) {
  // An empty list, or a selection outside it, leaves the record as it is.
  if (v.macroCount == 0 || v.selection < 0 || static_cast<size_t>(v.selection) >= v.macroCount) return current;
  const auto macro = static_cast<uint8_t>(v.selection);
  // The repeat count is clamped to 255, so "300" stores a param of 255.
  if (v.macroMode == kMacroRepeatMode)
    return WithTriple(current, TypeByte(AssignmentType::kMacroRepeat), macro,
                      static_cast<uint8_t>(std::min<uint32_t>(ReadDecimal(v.repeat), UINT8_MAX)));
  // No mode chosen runs the macro in mode 0.
  const auto mode = static_cast<uint8_t>(v.macroMode >= 0 && v.macroMode < kMacroRepeatMode ? v.macroMode : 0);
  return WithTriple(current, TypeByte(AssignmentType::kMacroRun), macro, mode);
}

}  // namespace

// Skips leading spaces and tabs, then adds digits up to the first non-digit. A sign or other
// leading character gives 0, so " 42x" reads 42 and "-5" reads 0.
uint32_t ReadDecimal(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  uint32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = value * 10 + static_cast<uint32_t>(text[at] - '0');
  return value;
}

uint8_t SwingParam(int direction, uint32_t count) {
  // The count is cut to 7 bits before the direction bit is added, so right with 130 gives
  // 130&0x7F=2 and then 0x82.
  const auto magnitude = static_cast<uint8_t>(count & kSevenBits);
  return direction == kDirectionRightOrDown ? static_cast<uint8_t>(magnitude | kSignBit) : magnitude;
}

uint8_t WheelParam(int direction, uint32_t count) {
  if (direction != kDirectionRightOrDown) return static_cast<uint8_t>(count & kSevenBits);
  // Downward counts are stored as two's complement, so 3 gives 256-3=253 (0xFD). A count of 0
  // gives 256, whose low byte is 0 and which reads back as up 0.
  const uint32_t magnitude = count == kLargestDownCount ? count : count & kSevenBits;
  return LowByte(256u - magnitude);
}

// Inverts SwingParam: 0x82 reads as right, 2.
DirectedCount SwingCount(uint8_t param) {
  return {(param & kSignBit) ? kDirectionRightOrDown : kDirectionLeftOrUp, param & kSevenBits};
}

DirectedCount WheelCount(uint8_t param) {
  if (!(param & kSignBit)) return {kDirectionLeftOrUp, param};
  // A negative byte reads back as 128 minus its low seven bits, so 0xFD gives 128-125=3 downward,
  // inverting WheelParam.
  return {kDirectionRightOrDown, static_cast<int>(kLargestDownCount) - (param & kSevenBits)};
}

KeyRecord BuildRecordFromPage(const PageValues& v, const KeyRecord& current, const KeyRecord& defaults) {
  // No selected function and the default function both restore the default triple while keeping
  // the current record's position.
  if (!v.function) return WithTriple(current, defaults.type, defaults.code, defaults.param);
  switch (*v.function) {
    case KeyFunction::kDefault:
      return WithTriple(current, defaults.type, defaults.code, defaults.param);
    case KeyFunction::kMouseButton:
    case KeyFunction::kDpiAction:
    case KeyFunction::kMedia:
    case KeyFunction::kSystem:
    case KeyFunction::kComboKey:
      return BuildFromTable(v, current);
    case KeyFunction::kMouseSwing:
      return WithTriple(current, TypeByte(AssignmentType::kMouseSwing),
                        PackDelaySpeed(ReadDecimal(v.delay), ReadDecimal(v.speed)),
                        SwingParam(v.direction, ReadDecimal(v.count)));
    case KeyFunction::kMouseWheel:
      return WithTriple(current, TypeByte(AssignmentType::kMouseWheel),
                        PackDelaySpeed(ReadDecimal(v.delay), ReadDecimal(v.speed)),
                        WheelParam(v.direction, ReadDecimal(v.count)));
    case KeyFunction::kRapidFire:
      return WithTriple(current, TypeByte(AssignmentType::kRapidFire), LowByte(ReadDecimal(v.interval)),
                        LowByte(ReadDecimal(v.shots)));
    case KeyFunction::kKeyboardKey:
      return BuildKeyboardKey(v, current);
    case KeyFunction::kMacro:
      return BuildMacro(v, current);
    case KeyFunction::kGun:
      // A negative gun selection is stored as sequence 0.
      return WithTriple(current, TypeByte(AssignmentType::kGunSequence),
                        static_cast<uint8_t>(v.selection > 0 ? v.selection : 0), 0);
  }
  // Reached only for function values that the switch does not name.
  return current;
}

namespace {

// Matches code and param and ignores type; -1 when no row matches.
int FindRow(std::span<const AssignmentRow> table, uint8_t code, uint8_t param) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].code == code && table[i].param == param) return static_cast<int>(i);
  return -1;
}

// The first plain key with this usage; empty when there is none.
std::string_view PlainKeyText(uint8_t usage) {
  // Only keyboard-key rows with no modifier code count, from kFirstPlainRow on, and the first such
  // row with the usage wins.
  for (size_t i = kFirstPlainRow; i < kKeyTable.size(); ++i) {
    const AssignmentRow& row = kKeyTable[i];
    if (row.type == TypeByte(AssignmentType::kKeyboardKey) && row.code == 0 && row.param == usage) return row.textKey;
  }
  return {};
}

// An exact match against each modifier row's code, so a code with two modifier bits finds no row
// and gives -1.
int ModifierRowOf(uint8_t code) {
  for (int r = kFirstModifierRow; r < kFirstModifierRow + kModifierRowCount; ++r)
    if (kKeyTable[static_cast<size_t>(r)].code == code) return r;
  return -1;
}

void ShowKeyboardKey(RecordView& view) {
  KeyRecord& r = view.record;
  view.function = KeyFunction::kKeyboardKey;
  // The combo row is looked up by code and param and stays -1 when none matches.
  if (r.code > kHighestSingleModifier) {
    view.function = KeyFunction::kComboKey;
    view.selection = FindRow(kComboKeyTable, r.code, r.param);
    return;
  }
  // A plain key with an unknown usage shows no key and no modifier, and its usage is cleared in
  // the view's record.
  if (r.code == 0) {
    view.keyText = PlainKeyText(r.param);
    view.modifierOption = view.keyText.empty() ? -1 : 0;
    if (view.keyText.empty()) r.param = 0;
    return;
  }
  // A code that matches no single modifier row shows option 0 and is cleared from the record. A
  // matching row maps to its option, so the left and right keys of one modifier show the same
  // option.
  const int modifier = ModifierRowOf(r.code);
  view.modifierOption = modifier < 0 ? 0 : ModifierOptionOfRow(modifier);
  if (modifier < 0) r.code = 0;
  view.keyText = PlainKeyText(r.param);
}

void ShowMacro(RecordView& view, std::size_t macroCount) {
  const KeyRecord& r = view.record;
  view.function = KeyFunction::kMacro;
  // An index past the macro list shows no macro and no mode, and the repeat edit stays hidden.
  const bool known = r.code < macroCount;
  const bool repeat = r.Is(AssignmentType::kMacroRepeat);
  view.selection = known ? r.code : -1;
  // A run record's param is shown directly as its mode.
  view.macroMode = !known ? -1 : repeat ? kMacroRepeatMode : r.param;
  view.repeatShown = known && repeat;
  // repeat is filled from param for any repeat record, even one whose macro is unknown.
  view.repeat = repeat ? r.param : 0;
}

void ShowTable(RecordView& view, KeyFunction function) {
  view.function = function;
  view.selection = FindRow(FunctionTable(function), view.record.code, view.record.param);
}

void ShowMotion(RecordView& view, KeyFunction function) {
  const KeyRecord& r = view.record;
  view.function = function;
  // Code 0x35 shows delay 3 and speed 5, inverting PackDelaySpeed.
  view.delay = r.code >> 4;
  view.speed = r.code & 0x0F;
  const DirectedCount dc = function == KeyFunction::kMouseSwing ? SwingCount(r.param) : WheelCount(r.param);
  view.direction = dc.direction;
  view.count = dc.count;
}

}  // namespace

RecordView ShowRecordOnPage(const KeyRecord& record, const KeyRecord& defaults, std::size_t macroCount) {
  RecordView view;
  view.record = record;
  // A record equal to the defaults shows the default function with nothing selected, whatever its
  // type.
  if (SameAssignment(record, defaults)) return view;
  switch (static_cast<AssignmentType>(record.type)) {
    case AssignmentType::kMouseButton:
      ShowTable(view, KeyFunction::kMouseButton);
      break;
    case AssignmentType::kDpiAction:
      ShowTable(view, KeyFunction::kDpiAction);
      break;
    case AssignmentType::kConsumerControl:
      ShowTable(view, KeyFunction::kMedia);
      break;
    case AssignmentType::kSystemControl:
      ShowTable(view, KeyFunction::kSystem);
      break;
    case AssignmentType::kMouseSwing:
      ShowMotion(view, KeyFunction::kMouseSwing);
      break;
    case AssignmentType::kMouseWheel:
      ShowMotion(view, KeyFunction::kMouseWheel);
      break;
    case AssignmentType::kRapidFire:
      view.function = KeyFunction::kRapidFire;
      view.interval = record.code;
      view.shots = record.param;
      break;
    case AssignmentType::kDisabled:  // shown as the keyboard key it disables
    case AssignmentType::kKeyboardKey:
      ShowKeyboardKey(view);
      break;
    case AssignmentType::kMacroRun:
    case AssignmentType::kMacroRepeat:
      ShowMacro(view, macroCount);
      break;
    case AssignmentType::kGunSequence:
      view.function = KeyFunction::kGun;
      // The raw code is shown as the gun row, with no range check.
      view.selection = record.code;
      break;
    // Only the function is set; the selection stays -1.
    case AssignmentType::kComboKey:
      view.function = KeyFunction::kComboKey;
      break;
    // Any other type leaves the view on the default function.
    default:
      break;
  }
  return view;
}

}  // namespace tavlin::macros
