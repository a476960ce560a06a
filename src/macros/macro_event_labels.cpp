/*
 * Maps a macro event to the text key and row styles the editor shows, and turns the editor's mouse
 * menu items and move buttons into events. LabelOf chooses a lookup by event type: keys and
 * modifiers in kKeyTable, buttons in kMacroMouseButtons, moves in kMoves. The kMoves rows are read
 * both ways, so a direction maps to a move type and down flag, and that pair maps back to the name
 * shown for it. An event that no row matches gets an empty name.
 */
#include "macros/macro_event_labels.h"

#include "macros/key_table.h"

namespace tavlin::macros {
namespace {

constexpr std::string_view kDownSuffix = "_down";
constexpr std::string_view kUpSuffix = "_up";
constexpr std::string_view kClickSuffix = "_click";

struct MoveRow {
  MoveDirection direction;
  MacroEventType type;
  bool down;
  std::string_view nameKey;
};
// Left and up are stored as down, right and down as up, one row per direction; MoveEvent and
// MoveName both read this table.
constexpr MoveRow kMoves[] = {
    {MoveDirection::kLeft, MacroEventType::kMouseMoveX, true, "mouse_move_to_left_text"},
    {MoveDirection::kRight, MacroEventType::kMouseMoveX, false, "mouse_move_to_right_text"},
    {MoveDirection::kUp, MacroEventType::kMouseMoveY, true, "mouse_move_to_up_text"},
    {MoveDirection::kDown, MacroEventType::kMouseMoveY, false, "mouse_move_to_down_text"},
};

std::string_view KeyName(const MacroEvent& event) {
  const bool modifier = event.type == static_cast<uint8_t>(MacroEventType::kModifierKeyEvent);
  // Modifier rows run from kFirstModifierRow up to kFirstPlainRow and are matched on their code;
  // plain keys run from kFirstPlainRow up to kFirstConsumerRow and are matched on their param, so
  // rows from kFirstConsumerRow on are never searched.
  const int first = modifier ? kFirstModifierRow : kFirstPlainRow;
  const int end = modifier ? kFirstPlainRow : kFirstConsumerRow;
  for (int row = first; row < end; ++row) {
    const AssignmentRow& key = kKeyTable[static_cast<std::size_t>(row)];
    if ((modifier ? key.code : key.param) == event.button) return key.textKey;
  }
  return {};
}

std::string_view MouseButtonName(uint8_t button) {
  for (const MouseButtonRow& row : kMacroMouseButtons)
    if (row.button == button) return row.nameKey;
  return {};
}

std::string_view MoveName(const MacroEvent& event) {
  for (const MoveRow& row : kMoves)
    if (static_cast<uint8_t>(row.type) == event.type && row.down == event.down) return row.nameKey;
  return {};
}

MacroEvent ButtonEvent(uint8_t button, bool down, uint16_t delay) {
  return {static_cast<uint8_t>(MacroEventType::kMouseButtonEvent), button, down, delay};
}

}  // namespace

EventLabel LabelOf(const MacroEvent& event) {
  switch (static_cast<MacroEventType>(event.type)) {
    case MacroEventType::kKeyEvent:
    case MacroEventType::kModifierKeyEvent:
      return {KeyName(event), true, false};
    case MacroEventType::kMouseButtonEvent:
      return {MouseButtonName(event.button), false, false};
    case MacroEventType::kMouseMoveX:
    case MacroEventType::kMouseMoveY:
      return {MoveName(event), false, true};
  }
  // Types 2 and 3 have no enumerator and land here with an empty name and the mouse style.
  return {{}, false, false};
}

std::optional<std::vector<MacroEvent>> MenuItemEvents(std::string_view item, uint16_t delay) {
  for (const MouseButtonRow& row : kMacroMouseButtons) {
    // A stem that prefixes the item but is followed by some other suffix does not end the search;
    // the later rows are still tried.
    if (!item.starts_with(row.menuName)) continue;
    const std::string_view suffix = item.substr(row.menuName.size());
    if (suffix == kDownSuffix) return std::vector{ButtonEvent(row.button, true, delay)};
    if (suffix == kUpSuffix) return std::vector{ButtonEvent(row.button, false, delay)};
    // A click is two events in replay order, press then release, both with the same delay.
    if (suffix == kClickSuffix)
      return std::vector{ButtonEvent(row.button, true, delay), ButtonEvent(row.button, false, delay)};
  }
  return std::nullopt;
}

MacroEvent MoveEvent(MoveDirection direction, unsigned distance, uint16_t delay) {
  for (const MoveRow& row : kMoves)
    if (row.direction == direction)
      return {static_cast<uint8_t>(row.type), static_cast<uint8_t>(distance & 0xFFu), row.down, delay};
  return {};
}

}  // namespace tavlin::macros
