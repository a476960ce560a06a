// The keyboard and mouse taken for the program while a macro is recorded or a key is captured.
// Where the products' own event nodes can be opened (Mode::kDevice), their input is read there and taken
// from the desktop (EVIOCGRAB), on X11 and Wayland alike; a node that moves the pointer is read but left to
// the desktop, so that the user can still reach the stop button. The window's own input events are then
// swallowed unrecorded, but for the click on the control that ends the recording (a press of the left
// button is held back until its release, and dropped when it was that click). Otherwise, on X11 the program's window grabs the keyboard (and, for recording, the pointer): other programs
// receive no keystrokes or clicks until the grab ends. Caps Lock, Num Lock and Scroll Lock still
// toggle for the whole desktop: the X server keeps the lock state of the keyboard itself, whoever
// holds the grab. On Wayland no client may grab; the events are those the window receives while
// it has focus (Mode::kFocus), which the page tells the user.
// One grab at a time in the program: a new one ends the previous one and tells its owner.
// A grab never outlives the user's way out: it ends (and its owner is told) when a modal window of the
// program opens (it would get no input), when another program takes the activation, when a press
// lands on the window's frame (its title bar and buttons), and after a time with no input at all.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/input_event.h"
#include "input/input_node_access.h"
#include "input/input_reader.h"
#include "macros/macro_recorder.h"

class QInputEvent;
class QKeyEvent;
class QMouseEvent;

namespace tavlin::macros {

class InputGrab : public QObject {
  Q_OBJECT
 public:
  struct Sink {
    // A keystroke as its set-1 scan code; `ms` is when it happened on a steady clock.
    std::function<void(uint8_t scanCode, bool extended, bool down, uint64_t ms)> key;
    // A mouse button; null when only the keyboard is taken.
    std::function<void(MouseMessage message, uint16_t xButton, uint64_t ms)> mouse;
    // A left button press or release at this screen position is the window's own (the control that
    // ends the recording): it reaches the control and is not reported.
    std::function<bool(const QPoint& global)> ownClick;
    // Another grab took over, the window went away or was left (see above): the input is no longer
    // taken.
    std::function<void()> lost;
  };
  enum class Mode { kNone, kGrab, kFocus, kDevice };
  // The event nodes of the products attached now (their keyboards and mice), asked at every start.
  using NodeSource = std::function<std::vector<std::string>()>;

  InputGrab();
  ~InputGrab() override;
  InputGrab(const InputGrab&) = delete;
  InputGrab& operator=(const InputGrab&) = delete;

  // Takes the input for the window of `widget`; kNone when the window cannot grab (not shown, or
  // another program holds a grab).
  Mode Start(QWidget* widget, Sink sink);
  // Gives the input back; nothing when not started.
  void Stop();
  Mode mode() const { return mode_; }
  bool Active() const { return mode_ != Mode::kNone; }

  // While the system sleeps the events are not handled (the grab stays, so they reach no one else).
  static void SetSuspended(bool suspended);
  static bool Suspended();
  // Shutdown: whatever grab the program holds ends (its owner is told).
  static void ReleaseAll();
  // The steady clock the event times are on, in milliseconds.
  static uint64_t Now();
  // How long a grab lasts without any input (tests shorten it).
  static void SetIdleLimit(std::chrono::milliseconds limit);
  // Where the products' event nodes come from, and how they are reached (tests put a seam in front);
  // none: the window system's input only.
  static void SetDeviceNodes(NodeSource source, input::InputNodeAccess* access = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool StartDeviceInput();
  // UI thread: an event from the products' nodes of the session `session`.
  void TakeDeviceEvent(const input::InputEvent& event, uint64_t session);
  bool TakeKey(const QKeyEvent& key);
  bool TakeMouse(const QMouseEvent& mouse);
  uint64_t SteadyTime(const QInputEvent& event);
  bool OnFrame(const QPoint& global) const;
  void Release(bool tellOwner);

  Mode mode_ = Mode::kNone;
  Sink sink_;
  QPointer<QWindow> window_;
  bool pointerTaken_ = false;
  QTimer idle_;  // ends the grab when no input came for the idle limit
  // Event times (the window system's milliseconds, 32 bits on X11) on the steady clock: the first
  // event fixes the offset, later ones keep the window system's spacing.
  std::optional<int64_t> offset_;
  uint32_t lastStamp_ = 0;
  uint64_t unwrapped_ = 0;
  // Device input: the reader, which of its runs is current, a left press waiting for its release, and
  // whether the window's own stop control took that press.
  std::unique_ptr<input::InputReader> reader_;
  uint64_t session_ = 0;
  std::optional<uint64_t> heldLeftPress_;
  bool ownClickPressed_ = false;
};

}  // namespace tavlin::macros
