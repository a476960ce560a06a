// A second X client beside the program: it sends real input with the XTest extension, keeps a small
// window of its own that takes the focus, and tells what reached that window and whether it can take
// the keyboard or the pointer itself.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

namespace tavlin::testing {

class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool Open() const { return display_ != nullptr && xtest_; }

  // Keys by their evdev code (the X key code less 8); `afterMs`: the server handles the event that
  // long after the previous one.
  void Key(unsigned evdev, bool down, unsigned afterMs = 0);
  void Tap(unsigned evdev);
  // Buttons 1 left, 2 middle, 3 right, 8 back, 9 forward.
  void Button(unsigned button, bool down);
  void Click(unsigned button);
  void MoveTo(int x, int y);

  // Gives the keyboard focus to a window of another client (as a window manager would).
  void FocusWindow(unsigned long window);
  // Puts a window of another client into a frame of this client's with a strip `top` pixels high above
  // it, as a reparenting window manager does: the strip is where the title bar and its buttons lie.
  void FrameWindow(unsigned long window, int top);
  // The client's own window: mapped at (x, y), given the keyboard focus.
  void ShowWindowAt(int x, int y, int size);
  // Whether a key press or a button press reached the window within `wait`.
  bool WindowGetsKeyPress(std::chrono::milliseconds wait);
  bool WindowGetsButtonPress(std::chrono::milliseconds wait);
  // Drops what reached the window so far (after a round trip, so nothing in flight is missed).
  void DropWindowEvents();

  // Whether this client could take the keyboard or the pointer (it gives it back at once).
  bool CanGrabKeyboard();
  bool CanGrabPointer();
  // Takes the keyboard for this client until ReleaseKeyboard (as a game or a locked screen would).
  bool HoldKeyboard();
  void ReleaseKeyboard();
  // Caps Lock's state as the server keeps it.
  bool CapsLocked();

 private:
  bool WindowGets(int type, std::chrono::milliseconds wait);

  Display* display_ = nullptr;
  bool xtest_ = false;
  Window window_ = 0;
  Window frame_ = 0;
};

}  // namespace tavlin::testing
