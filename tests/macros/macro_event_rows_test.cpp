// The editor's event rows: where inserted events go, how rows move and what stays selected.
#include "macros/macro_event_rows.h"

#include <gtest/gtest.h>

#include "macros/macro_event_labels.h"

namespace tavlin::macros {
namespace {

// Rows told apart by their button.
MacroEvent Row(uint8_t button) { return {static_cast<uint8_t>(MacroEventType::kKeyEvent), button, true, 0}; }
// Reduces rows to their buttons so a case compares order alone.
std::vector<uint8_t> Buttons(const MacroEventRows& rows) {
  std::vector<uint8_t> buttons;
  for (const MacroEvent& e : rows.events()) buttons.push_back(e.button);
  return buttons;
}
// selected may be nullopt, which leaves the rows with no selection.
MacroEventRows Rows(std::vector<uint8_t> buttons, std::optional<std::size_t> selected) {
  MacroEventRows rows;
  std::vector<MacroEvent> events;
  for (uint8_t b : buttons) events.push_back(Row(b));
  rows.Assign(events);
  rows.Select(selected);
  return rows;
}

// The new row's index is returned and also becomes the selection. Into no rows it goes at 0, with
// rows but no selection it goes after the first, and after a selected last row it is appended.
TEST(MacroEventRows, AnInsertGoesAfterTheSelectionAfterTheFirstRowWithoutOneAndFirstIntoNothing) {
  struct Case {
    std::vector<uint8_t> before;
    std::optional<std::size_t> selected;
    std::vector<uint8_t> after;
    std::size_t newRow;
  };
  for (const Case& c : {Case{{}, std::nullopt, {9}, 0}, Case{{1, 2, 3}, std::nullopt, {1, 9, 2, 3}, 1},
                        Case{{1, 2, 3}, 0, {1, 9, 2, 3}, 1}, Case{{1, 2, 3}, 2, {1, 2, 3, 9}, 3}}) {
    MacroEventRows rows = Rows(c.before, c.selected);
    EXPECT_EQ(rows.InsertAfterSelection(Row(9)), c.newRow);
    EXPECT_EQ(Buttons(rows), c.after);
    EXPECT_EQ(rows.selected(), c.newRow);
  }
}

// A click item yields a press and then a release of button 0x01, both with delay 15. They land at
// 1 and 2 after selected row 0, and the selection moves to the last inserted row, index 2.
TEST(MacroEventRows, AClickFromTheMenuIsPressThenReleaseAfterTheSelectedRow) {
  MacroEventRows rows = Rows({1, 2}, 0);
  const auto click = MenuItemEvents("left_click", 15);
  ASSERT_TRUE(click);
  rows.InsertAfterSelection(*click);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.events()[1], (MacroEvent{1, 0x01, true, 15}));
  EXPECT_EQ(rows.events()[2], (MacroEvent{1, 0x01, false, 15}));
  EXPECT_EQ(rows.events()[3], Row(2));
  EXPECT_EQ(rows.selected(), 2u);
}

// MoveSelected returns the row's new index and selects it. At an end, or with no selection, it
// returns nullopt and leaves rows and selection unchanged. Up and Down swap with a neighbour,
// while Top and Bottom carry the row to an end: row 2 moved to the top turns {1, 2, 3, 4} into {3,
// 1, 2, 4}.
TEST(MacroEventRows, MovesKeepTheRowSelectedAndStopAtTheEnds) {
  struct Case {
    std::optional<std::size_t> selected;
    RowMove move;
    std::vector<uint8_t> after;
    std::optional<std::size_t> to;
  };
  for (const Case& c :
       {Case{2, RowMove::kUp, {1, 3, 2, 4}, 1}, Case{1, RowMove::kDown, {1, 3, 2, 4}, 2},
        Case{2, RowMove::kTop, {3, 1, 2, 4}, 0}, Case{1, RowMove::kBottom, {1, 3, 4, 2}, 3},
        Case{0, RowMove::kUp, {1, 2, 3, 4}, std::nullopt}, Case{0, RowMove::kTop, {1, 2, 3, 4}, std::nullopt},
        Case{3, RowMove::kDown, {1, 2, 3, 4}, std::nullopt},
        Case{3, RowMove::kBottom, {1, 2, 3, 4}, std::nullopt},
        Case{std::nullopt, RowMove::kDown, {1, 2, 3, 4}, std::nullopt}}) {
    MacroEventRows rows = Rows({1, 2, 3, 4}, c.selected);
    EXPECT_EQ(rows.MoveSelected(c.move), c.to);
    EXPECT_EQ(Buttons(rows), c.after);
    EXPECT_EQ(rows.selected(), c.to ? c.to : c.selected);
  }
}

// Removing the middle of {1, 2, 3} leaves row 3 at index 1, still selected. Removing that last row
// selects the new last, index 0. Emptying the list clears the selection, and a further remove
// returns false.
TEST(MacroEventRows, RemovingSelectsTheRowThatTookItsPlace) {
  MacroEventRows rows = Rows({1, 2, 3}, 1);
  EXPECT_TRUE(rows.RemoveSelected());
  EXPECT_EQ(Buttons(rows), (std::vector<uint8_t>{1, 3}));
  EXPECT_EQ(rows.selected(), 1u);
  EXPECT_TRUE(rows.RemoveSelected());
  EXPECT_EQ(rows.selected(), 0u);
  EXPECT_TRUE(rows.RemoveSelected());
  EXPECT_FALSE(rows.selected());
  EXPECT_FALSE(rows.RemoveSelected());
}

// Types 10 and 9 name keyboard keys, and type 1 names mouse buttons. Types 4 and 5 name moves
// whose direction follows the press flag: pressed is left or up, released is right or down. Type 2
// gets no name and neither flag.
TEST(MacroEventLabels, EachEventNamesItsKeyButtonOrMove) {
  struct Case {
    MacroEvent event;
    std::string_view name;
    bool keyboard;
    bool move;
  };
  for (const Case& c : {Case{{10, 0x04, true, 0}, "keyboard_key_A", true, false},
                        Case{{9, 0x02, true, 0}, "keyboard_key_LShift", true, false},
                        Case{{9, 0x80, false, 0}, "keyboard_key_RWin", true, false},
                        Case{{1, 0x10, true, 0}, "mouse_key_forward", false, false},
                        Case{{1, 0x08, false, 0}, "mouse_key_back", false, false},
                        Case{{4, 20, true, 0}, "mouse_move_to_left_text", false, true},
                        Case{{4, 20, false, 0}, "mouse_move_to_right_text", false, true},
                        Case{{5, 20, true, 0}, "mouse_move_to_up_text", false, true},
                        Case{{5, 20, false, 0}, "mouse_move_to_down_text", false, true},
                        Case{{2, 1, true, 0}, "", false, false}}) {
    const EventLabel label = LabelOf(c.event);
    EXPECT_EQ(label.nameKey, c.name);
    EXPECT_EQ(label.keyboard, c.keyboard) << c.name;
    EXPECT_EQ(label.move, c.move) << c.name;
  }
}

// A "_down" or "_up" item gives one press or one release, while "_click" gives both. Names that
// are not menu items give nullopt. MoveEvent keeps only the low byte of the distance, so 300
// becomes 44.
TEST(MacroEventLabels, MenuItemsAndMovesMakeTheEventsTheirNamesSay) {
  EXPECT_EQ(MenuItemEvents("middle_down", 7), (std::vector<MacroEvent>{{1, 0x04, true, 7}}));
  EXPECT_EQ(MenuItemEvents("back_up", 0), (std::vector<MacroEvent>{{1, 0x08, false, 0}}));
  EXPECT_EQ(MenuItemEvents("forward_click", 3)->size(), 2u);
  EXPECT_FALSE(MenuItemEvents("redio_later_record_time", 0));
  EXPECT_FALSE(MenuItemEvents("left", 0));
  EXPECT_EQ(MoveEvent(MoveDirection::kUp, 300, 5), (MacroEvent{5, 300 & 0xFF, true, 5}));
  EXPECT_EQ(MoveEvent(MoveDirection::kRight, 9, 0), (MacroEvent{4, 9, false, 0}));
}

}  // namespace
}  // namespace tavlin::macros
