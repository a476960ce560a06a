/*
 * Turns captured keystrokes and mouse-button messages into macro events and inserts them into the
 * editor's rows. RecordKey and RecordMouse drop repeats, which they track separately for each
 * placement, and map the input through the key table or kMouseRows. They then hand the event to
 * Place, which picks the row from the placement and the selection and sets delays by the record
 * mode. Start resets the clock that Elapsed measures from, but it keeps the repeat records and
 * recordedBefore_.
 */
#include "macros/macro_recorder.h"

#include <algorithm>

#include "macros/key_capture.h"
#include "macros/key_table.h"
#include "macros/macro_event_labels.h"
#include "macros/macro_limits.h"

namespace tavlin::macros {
namespace {

// A row is found by its message together with its X-button variant; button and down become the
// event's code and press state.
struct MouseRow {
  MouseMessage message;
  uint16_t xButton;  // 0 for the buttons that need none
  uint8_t button;
  bool down;
};
constexpr MouseRow kMouseRows[] = {
    {MouseMessage::kLeftDown, 0, 0x01, true},
    {MouseMessage::kLeftUp, 0, 0x01, false},
    {MouseMessage::kRightDown, 0, 0x02, true},
    {MouseMessage::kRightUp, 0, 0x02, false},
    {MouseMessage::kMiddleDown, 0, 0x04, true},
    {MouseMessage::kMiddleUp, 0, 0x04, false},
    {MouseMessage::kXDown, kXButtonForward, 0x10, true},
    {MouseMessage::kXUp, kXButtonForward, 0x10, false},
    {MouseMessage::kXDown, kXButtonBack, 0x08, true},
    {MouseMessage::kXUp, kXButtonBack, 0x08, false},
};

// Table rows before kFirstPlainRow are modifier keys and are recorded by their code; later rows
// are recorded by their param. A scan code with no capture row yields no event.
std::optional<MacroEvent> KeyEvent(uint8_t scanCode, bool extended, bool down) {
  const std::optional<int> row = FindCaptureRow(scanCode, extended);
  if (!row) return std::nullopt;
  const AssignmentRow& key = kKeyTable[static_cast<std::size_t>(*row)];
  if (*row < kFirstPlainRow)
    return MacroEvent{static_cast<uint8_t>(MacroEventType::kModifierKeyEvent), key.code, down, 0};
  return MacroEvent{static_cast<uint8_t>(MacroEventType::kKeyEvent), key.param, down, 0};
}

}  // namespace

void MacroRecorder::Start(Placement placement, RecordMode mode, uint16_t constantDelay, uint64_t nowMs) {
  recording_ = true;
  placement_ = placement;
  mode_ = mode;
  constantDelay_ = constantDelay;
  lastTick_ = nowMs;
}

// In kNoDelay mode the tick is not advanced. Otherwise a clock that went backwards counts as 0,
// and a long pause is capped at kMaxDelay.
uint16_t MacroRecorder::Elapsed(uint64_t nowMs) {
  if (mode_ == RecordMode::kNoDelay) return 0;
  const uint64_t elapsed = nowMs >= lastTick_ ? nowMs - lastTick_ : 0;
  lastTick_ = nowMs;
  return static_cast<uint16_t>(std::min<uint64_t>(elapsed, kMaxDelay));
}

std::optional<RecordedChange> MacroRecorder::RecordKey(MacroEventRows& rows, uint8_t scanCode, bool extended,
                                                       bool down, uint64_t nowMs) {
  if (!recording_) return std::nullopt;
  // A key held down repeats its press: only the first is recorded.
  std::optional<Key>& last = lastKeyDown_[static_cast<std::size_t>(placement_)];
  const Key key{scanCode, extended};
  // A second press of the same key without its release is dropped, and the key's release clears
  // the record. A release of a different key leaves the held key recorded.
  if (down) {
    if (last == key) return std::nullopt;
    last = key;
  } else if (last == key) {
    last.reset();
  }
  // The repeat bookkeeping runs before the table lookup, so a key the table lacks is still
  // tracked.
  const std::optional<MacroEvent> event = KeyEvent(scanCode, extended, down);
  if (!event) return std::nullopt;
  return Place(rows, *event, nowMs);
}

std::optional<RecordedChange> MacroRecorder::RecordMouse(MacroEventRows& rows, MouseMessage message,
                                                         uint16_t xButton, uint64_t nowMs) {
  if (!recording_) return std::nullopt;
  const bool x = message == MouseMessage::kXDown || message == MouseMessage::kXUp;
  // xButton is used only for X-button messages and forced to 0 for the others, so it cannot miss a
  // table row.
  const uint16_t variant = x ? xButton : 0;
  const auto row = std::find_if(std::begin(kMouseRows), std::end(kMouseRows), [&](const MouseRow& r) {
    return r.message == message && r.xButton == variant;
  });
  if (row == std::end(kMouseRows)) return std::nullopt;
  std::optional<uint32_t>& last = lastMouse_[static_cast<std::size_t>(placement_)];
  // The message in the high 16 bits and the variant in the low 16 make one value per table row. A
  // button's down and then its up differ, but the same message twice in a row is dropped.
  const uint32_t seen = static_cast<uint32_t>(message) << 16 | variant;
  if (last == seen) return std::nullopt;
  last = seen;
  return Place(rows, {static_cast<uint8_t>(MacroEventType::kMouseButtonEvent), row->button, row->down, 0},
               nowMs);
}

// The delay of an event is the pause after it: a new row's time goes to the row before it.
std::optional<RecordedChange> MacroRecorder::Place(MacroEventRows& rows, MacroEvent event, uint64_t nowMs) {
  const std::optional<std::size_t> selected = rows.selected();
  // Replacing keeps the old row's delay and does not call Elapsed, so the next insertion still
  // measures from the last insertion.
  if (placement_ == Placement::kReplace) {
    MacroEvent* replaced = selected ? rows.At(*selected) : nullptr;
    if (!replaced) return std::nullopt;
    event.delay = replaced->delay;
    *replaced = event;
    return RecordedChange{*selected, false, std::nullopt};
  }
  // Insertions stop at kMaxMacroEvents rows, and only kAppend works without a selection.
  if (rows.size() >= kMaxMacroEvents) return std::nullopt;
  if (placement_ != Placement::kAppend && !selected) return std::nullopt;
  std::size_t at = rows.size();
  if (placement_ == Placement::kBefore) at = *selected;
  if (placement_ == Placement::kAfter) at = *selected + 1;
  // Elapsed is called in every mode, so in constant mode the tick still stays current.
  const uint16_t elapsed = Elapsed(nowMs);
  RecordedChange change{at, true, std::nullopt};
  event.delay = 0;
  // Constant mode gives the new event itself the constant delay, except as the first row.
  // Otherwise the new event gets 0 and the elapsed time goes onto the row before it: appending to
  // [A, B] 300 ms after the last insertion sets B's delay to 300. In no-delay mode that time is 0.
  // Nothing is set for the page's first recorded event or at row 0.
  if (rows.size() > 0 && mode_ == RecordMode::kConstant) {
    event.delay = constantDelay_;
  } else if (rows.size() > 0 && recordedBefore_ && at > 0) {
    rows.SetDelay(at - 1, elapsed);
    change.delayChanged = at - 1;
  }
  rows.InsertAt(at, event);
  // Recording before a row keeps that row selected, so successive events keep their order.
  rows.Select(placement_ == Placement::kBefore ? at + 1 : at);
  recordedBefore_ = true;
  return change;
}

}  // namespace tavlin::macros
