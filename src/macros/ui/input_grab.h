// The keyboard and mouse taken for the program while a macro is recorded or a key is captured.
// On X11 the program's window grabs the keyboard (and, for recording, the pointer): other programs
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
#include <optional>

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
  enum class Mode { kNone, kGrab, kFocus };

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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
};

}  // namespace tavlin::macros
