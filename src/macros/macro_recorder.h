// Recording events into the editor's rows: each keystroke or mouse button the user makes becomes a row,
// placed at the end, before or after the selected row, or replacing it, with its delay measured, constant
// or none. The input itself (a grab of the keyboard and mouse) is the caller's: it hands each event here
// as a set-1 scan code or a mouse message, with the time it happened.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "macros/macro_event_rows.h"

namespace tavlin::macros {

enum class Placement { kAppend, kBefore, kAfter, kReplace };
enum class RecordMode { kMeasured = 1, kConstant = 2, kNoDelay = 3 };

// Mouse messages as the recording hands them over; the X buttons say which in `xButton` (1 back,
// 2 forward).
enum class MouseMessage : uint16_t {
  kLeftDown = 0x0201,
  kLeftUp = 0x0202,
  kRightDown = 0x0204,
  kRightUp = 0x0205,
  kMiddleDown = 0x0207,
  kMiddleUp = 0x0208,
  kXDown = 0x020B,
  kXUp = 0x020C,
};
inline constexpr uint16_t kXButtonBack = 1;
inline constexpr uint16_t kXButtonForward = 2;

// What one recorded event changed in the rows.
struct RecordedChange {
  std::size_t row = 0;                      // the row added or replaced
  bool added = false;                       // false: the row was replaced
  std::optional<std::size_t> delayChanged;  // another row whose delay became the time between
};

class MacroRecorder {
 public:
  // Starts a recording; the constant delay is used in kConstant mode.
  void Start(Placement placement, RecordMode mode, uint16_t constantDelay, uint64_t nowMs);
  void Stop() { recording_ = false; }
  bool recording() const { return recording_; }
  Placement placement() const { return placement_; }

  // A keystroke: none when it is ignored (not recording, auto-repeat, a key the table lacks, the row
  // limit, no selected row where the placement needs one).
  std::optional<RecordedChange> RecordKey(MacroEventRows& rows, uint8_t scanCode, bool extended, bool down,
                                          uint64_t nowMs);
  // A mouse button; the same message twice in a row (per placement) is ignored.
  std::optional<RecordedChange> RecordMouse(MacroEventRows& rows, MouseMessage message, uint16_t xButton,
                                            uint64_t nowMs);

 private:
  struct Key {
    uint8_t scanCode;
    bool extended;
    bool operator==(const Key&) const = default;
  };
  std::optional<RecordedChange> Place(MacroEventRows& rows, MacroEvent event, uint64_t nowMs);
  uint16_t Elapsed(uint64_t nowMs);

  static constexpr std::size_t kPlacements = 4;
  bool recording_ = false;
  Placement placement_ = Placement::kAppend;
  RecordMode mode_ = RecordMode::kMeasured;
  uint16_t constantDelay_ = 0;
  uint64_t lastTick_ = 0;
  bool recordedBefore_ = false;  // kept while the page lives
  std::array<std::optional<Key>, kPlacements> lastKeyDown_{};
  std::array<std::optional<uint32_t>, kPlacements> lastMouse_{};
};

}  // namespace tavlin::macros
