/*
 * Works out which text keys name a key's assignment record. AssignmentLabel first returns
 * "unchanged" for types in a skip list, then switches on the type byte. For most types it takes
 * the first row of the matching table whose chosen fields (type, code, param) agree with the
 * record. Keyboard keys are matched whole against the key table, or else spelled out from modifier
 * bits and a usage, and macro assignments name a macro index. Unknown types, and gun sequences off
 * a mouse, read as the off text, while a table lookup that finds nothing gives an empty label.
 */
#include "macros/key_label.h"

#include <array>
#include <span>

#include "macros/key_function_tables.h"
#include "macros/key_table.h"

namespace tavlin::macros {
namespace {

constexpr std::string_view kOffText = "close_text";
constexpr std::array<std::string_view, 4> kGunTexts = {"gun_1_txt", "gun_2_txt", "gun_3_txt", "gun_4_txt"};
// Types that carry no label of their own: the button keeps what it shows.
constexpr std::array<uint8_t, 6> kUnlabelledTypes = {0x15, 0x21, 0x50, 0x60, 0xB0, 0xC0};

KeyLabel Texts(std::vector<std::string_view> keys) { return {KeyLabel::Kind::kTexts, std::move(keys), -1}; }

// A field is compared only when its flag is set, so with all three false the first row of any
// table matches.
bool Matches(const AssignmentRow& row, const KeyRecord& r, bool type, bool code, bool param) {
  return (!type || row.type == r.type) && (!code || row.code == r.code) && (!param || row.param == r.param);
}

// The first row that matches on the fields asked for; an empty label when none does.
KeyLabel FirstOf(std::span<const AssignmentRow> table, const KeyRecord& r, bool type, bool code, bool param) {
  for (const AssignmentRow& row : table)
    if (Matches(row, r, type, code, param)) return Texts({row.textKey});
  return Texts({});
}

// A keyboard key: its own row, else its modifiers in table order and then its key, joined.
KeyLabel KeyboardKeyLabel(KeyRecord r) {
  r.type = TypeByte(AssignmentType::kKeyboardKey);  // a disabled key reads as the key it disables
  // A key with neither modifier bits nor a usage reads as off before any table is searched.
  if (r.code == 0 && r.param == 0) return Texts({kOffText});
  // Only rows before kFirstConsumerRow are searched, so a keyboard-key record never takes a
  // consumer row's name.
  const std::span<const AssignmentRow> keys(kKeyTable.data(), kFirstConsumerRow);
  for (const AssignmentRow& row : keys)
    if (Matches(row, r, true, true, true)) return Texts({row.textKey});
  std::vector<std::string_view> parts;
  // Each modifier row whose code shares a bit with the record's code adds its name, in table
  // order.
  for (int i = kFirstModifierRow; i < kFirstModifierRow + kModifierRowCount; ++i)
    if (r.code & kKeyTable[static_cast<size_t>(i)].code) parts.push_back(kKeyTable[static_cast<size_t>(i)].textKey);
  // The usage then adds the first plain row with that param; a zero param adds nothing, so a
  // modifier-only key shows just its modifier names.
  for (size_t i = kFirstPlainRow; r.param != 0 && i < keys.size(); ++i)
    if (keys[i].param == r.param) {
      parts.push_back(keys[i].textKey);
      break;
    }
  // With no modifier bit and no matching usage, parts is empty and the label is empty.
  return Texts(std::move(parts));
}

KeyLabel SpecialOrKeyLabel(const KeyRecord& r) {
  // Special rows are matched on type and code only; a record with no special row falls back to an
  // exact match against the whole key table.
  for (const AssignmentRow& row : kSpecialTable)
    if (Matches(row, r, true, true, false)) return Texts({row.textKey});
  return FirstOf(kKeyTable, r, true, true, true);
}

KeyLabel MacroLabel(const KeyRecord& r, std::size_t macroCount) {
  // A macro index at or past macroCount has no name to show and gives an empty label.
  if (r.code >= macroCount) return Texts({});
  return {KeyLabel::Kind::kMacroName, {}, r.code};
}

}  // namespace

KeyLabel AssignmentLabel(const KeyRecord& r, bool mouse, std::size_t macroCount) {
  for (const uint8_t type : kUnlabelledTypes)
    if (r.type == type) return {KeyLabel::Kind::kUnchanged, {}, -1};
  // Bit 7 of param picks the direction: right for swing, and for the wheel a negative (downward)
  // count.
  const bool right = (r.param & 0x80) != 0;
  switch (static_cast<AssignmentType>(r.type)) {
    case AssignmentType::kDisabled:
    case AssignmentType::kKeyboardKey:
      return KeyboardKeyLabel(r);
    case AssignmentType::kMouseButton:
      // Mouse buttons and DPI actions are matched on code alone.
      return FirstOf(kMouseButtonTable, r, false, true, false);
    case AssignmentType::kMouseSwing:
      return Texts({right ? "mouse_key_right_Swing" : "mouse_key_left_Swing"});
    case AssignmentType::kMouseWheel:
      return Texts({right ? "mouse_key_down_Swing" : "mouse_key_up_Swing"});
    case AssignmentType::kDpiAction:
      return FirstOf(kDpiActionTable, r, false, true, false);
    case AssignmentType::kRapidFire:
      return Texts({"mouse_key_fire_key"});
    case AssignmentType::kDpiShift:
      // Only the type is compared, which finds the special table's one 0x16 row.
      return FirstOf(kSpecialTable, r, true, false, false);
    case AssignmentType::kShortcut:
      return FirstOf(kShortcutTable, r, false, true, true);
    case AssignmentType::kShowWindow:
      return FirstOf(kSpecialTable, r, true, true, true);
    case AssignmentType::kConsumerControl:
      return FirstOf(kMediaTable, r, false, true, true);
    case AssignmentType::kSystemControl:
      return FirstOf(kSystemTable, r, false, true, true);
    case AssignmentType::kMacroRun:
    case AssignmentType::kMacroRepeat:
      return MacroLabel(r, macroCount);
    case AssignmentType::kGunSequence:
      // Off a mouse, a gun sequence breaks to the off text; on a mouse, codes 0-3 name a sequence
      // and any other code reads as off.
      if (!mouse) break;
      return Texts({r.code < kGunTexts.size() ? kGunTexts[r.code] : kOffText});
    case AssignmentType::kSpecialKey:
    case AssignmentType::kMKey:
      return SpecialOrKeyLabel(r);
    default:
      break;
  }
  // Reached by unknown types and by gun sequences on non-mouse keys.
  return Texts({kOffText});
}

}  // namespace tavlin::macros
