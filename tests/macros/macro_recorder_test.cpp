// Recording keystrokes and mouse buttons into the editor's rows, fed by the test as the recording would
// hand them over: placements, the three timing modes, auto-repeat and the row limit.
#include "macros/macro_recorder.h"

#include <gtest/gtest.h>

#include "macros/macro_limits.h"

namespace tavlin::macros {
namespace {

// Set 1 keyboard scan codes.
constexpr uint8_t kScanA = 0x1E;
constexpr uint8_t kScanB = 0x30;
constexpr uint8_t kScanLeftShift = 0x2A;
// Right Ctrl shares this scan code with left Ctrl; the extended flag passed to RecordKey tells
// them apart.
constexpr uint8_t kScanRightCtrl = 0x1D;  // extended
// HID usage ids for A and B, as they appear in recorded rows.
constexpr uint8_t kUsageA = 0x04;
constexpr uint8_t kUsageB = 0x05;
// Type bytes come from the event type enum, so the expected rows follow any change to its values.
constexpr uint8_t kKey = static_cast<uint8_t>(MacroEventType::kKeyEvent);
constexpr uint8_t kModifier = static_cast<uint8_t>(MacroEventType::kModifierKeyEvent);
constexpr uint8_t kMouse = static_cast<uint8_t>(MacroEventType::kMouseButtonEvent);

// Start takes the placement, the timing mode, a constant delay and the start time. Here the 100 ms
// before the first key is dropped. Each row's delay is the pause until the next event: 1180 - 1100
// = 80. 71000 - 1180 = 69820 does not fit in 16 bits and is held at 65535. The last row keeps 0.
TEST(MacroRecorder, MeasuredDelaysArePausesAfterEachEventAndTheFirstRowStartsAtZero) {
  MacroEventRows rows;
  MacroRecorder recorder;
  recorder.Start(Placement::kAppend, RecordMode::kMeasured, 0, 1000);
  recorder.RecordKey(rows, kScanA, false, true, 1100);
  const auto second = recorder.RecordKey(rows, kScanA, false, false, 1180);
  ASSERT_TRUE(second);
  // Recording the release sets the previous row's delay, so the result names row 0 as the row
  // whose delay changed.
  EXPECT_EQ(second->delayChanged, 0u);
  recorder.RecordKey(rows, kScanLeftShift, false, true, 71000);  // more than a delay holds
  recorder.RecordKey(rows, kScanRightCtrl, true, true, 71005);
  // Left Shift and right Ctrl become modifier rows with the HID modifier bits 0x02 and 0x10.
  EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{{kKey, kUsageA, true, 80},
                                                    {kKey, kUsageA, false, 65535},
                                                    {kModifier, 0x02, true, 5},
                                                    {kModifier, 0x10, true, 0}}));
  EXPECT_EQ(rows.selected(), 3u);
}

// The event times 40 and 90 play no part here. In constant mode the first row gets 0 and the
// second gets the constant 250; with no delay both get 0.
TEST(MacroRecorder, ConstantAndNoDelayModes) {
  struct Case {
    RecordMode mode;
    uint16_t first;
    uint16_t second;
  };
  for (const Case& c : {Case{RecordMode::kConstant, 0, 250}, Case{RecordMode::kNoDelay, 0, 0}}) {
    MacroEventRows rows;
    MacroRecorder recorder;
    recorder.Start(Placement::kAppend, c.mode, 250, 0);
    recorder.RecordKey(rows, kScanA, false, true, 40);
    recorder.RecordKey(rows, kScanB, false, true, 90);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.events()[0].delay, c.first);
    EXPECT_EQ(rows.events()[1].delay, c.second);
  }
}

// Auto-repeat sends five presses of A but makes one row. The release adds a row, and a new press
// after it adds a third. A scan code of 0x00 has no key in the table, so nothing is recorded and
// the result is empty.
TEST(MacroRecorder, AHeldKeyIsOnePressAndItsReleaseEndsTheRepeat) {
  MacroEventRows rows;
  MacroRecorder recorder;
  recorder.Start(Placement::kAppend, RecordMode::kNoDelay, 0, 0);
  for (int repeat = 0; repeat < 5; ++repeat) recorder.RecordKey(rows, kScanA, false, true, 0);
  recorder.RecordKey(rows, kScanA, false, false, 0);
  recorder.RecordKey(rows, kScanA, false, true, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows.events()[2].down);
  EXPECT_FALSE(recorder.RecordKey(rows, 0x00, false, true, 0));  // no key of the table
}

// Row 1 is selected. Before and after insert A then B around it, and the selection ends on the
// last inserted row, index 3. Replace puts A in row 1 and B then replaces A, so the row count
// stays three and the selection stays 1.
TEST(MacroRecorder, PlacementsPutEventsBeforeAfterOrInPlaceOfTheSelectedRow) {
  const std::vector<MacroEvent> start = {{kKey, 1, true, 11}, {kKey, 2, true, 22}, {kKey, 3, true, 33}};
  struct Case {
    Placement placement;
    std::vector<uint8_t> buttons;  // after pressing A, then B, with row 1 selected
    std::size_t selected;
  };
  for (const Case& c : {Case{Placement::kBefore, {1, kUsageA, kUsageB, 2, 3}, 3},
                        Case{Placement::kAfter, {1, 2, kUsageA, kUsageB, 3}, 3},
                        Case{Placement::kReplace, {1, kUsageB, 3}, 1}}) {
    MacroEventRows rows;
    rows.Assign(start);
    rows.Select(1);
    MacroRecorder recorder;
    recorder.Start(c.placement, RecordMode::kNoDelay, 0, 0);
    recorder.RecordKey(rows, kScanA, false, true, 0);
    recorder.RecordKey(rows, kScanB, false, true, 0);
    std::vector<uint8_t> buttons;
    for (const MacroEvent& e : rows.events()) buttons.push_back(e.button);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(rows.selected(), c.selected);
  }
  // Replacing keeps the row's delay; placements that need a selected row do nothing without one.
  MacroEventRows rows;
  rows.Assign(start);
  rows.Select(2);
  MacroRecorder recorder;
  // A replaced row keeps its delay, 33, even in measured mode. The back side button is recorded as
  // mouse button 0x08, pressed.
  recorder.Start(Placement::kReplace, RecordMode::kMeasured, 0, 0);
  recorder.RecordMouse(rows, MouseMessage::kXDown, kXButtonBack, 500);
  EXPECT_EQ(rows.events()[2], (MacroEvent{kMouse, 0x08, true, 33}));
  // With no row selected, all three placements refuse the key, and the rows stay at three.
  rows.Select(std::nullopt);
  for (const Placement p : {Placement::kBefore, Placement::kAfter, Placement::kReplace}) {
    recorder.Start(p, RecordMode::kNoDelay, 0, 0);
    EXPECT_FALSE(recorder.RecordKey(rows, kScanB, false, true, 0));
  }
  EXPECT_EQ(rows.size(), 3u);
}

// A repeated left-down message adds no row. Left is button 0x01 and the forward side button is
// 0x10.
TEST(MacroRecorder, MouseButtonsAreRecordedOnceEachAndTheRowLimitStopsAdding) {
  MacroEventRows rows;
  MacroRecorder recorder;
  recorder.Start(Placement::kAppend, RecordMode::kNoDelay, 0, 0);
  recorder.RecordMouse(rows, MouseMessage::kLeftDown, 0, 0);
  EXPECT_FALSE(recorder.RecordMouse(rows, MouseMessage::kLeftDown, 0, 0));  // the same message again
  recorder.RecordMouse(rows, MouseMessage::kLeftUp, 0, 0);
  recorder.RecordMouse(rows, MouseMessage::kXDown, kXButtonForward, 0);
  EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{
                               {kMouse, 0x01, true, 0}, {kMouse, 0x01, false, 0}, {kMouse, 0x10, true, 0}}));

  // Once the rows reach kMaxMacroEvents, a key is refused and the count stays at the limit.
  rows.Assign(std::vector<MacroEvent>(kMaxMacroEvents, MacroEvent{kKey, 1, true, 0}));
  EXPECT_FALSE(recorder.RecordKey(rows, kScanB, false, true, 0));
  EXPECT_EQ(rows.size(), kMaxMacroEvents);
  // After Stop, nothing is recorded.
  recorder.Stop();
  EXPECT_FALSE(recorder.RecordMouse(rows, MouseMessage::kRightDown, 0, 0));
}

}  // namespace
}  // namespace tavlin::macros
