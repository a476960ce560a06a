// The program in front on an X11 desktop: the window manager names the active window in the root
// window's _NET_ACTIVE_WINDOW property. A thread of its own blocks on the X connection (and a stop
// eventfd) for that property's changes, and reports the window's class and instance (WM_CLASS) and
// its process's names (_NET_WM_PID, then /proc).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "programs/program_identity.h"

struct xcb_connection_t;

namespace tavlin::programs {

class X11ActiveWindow {
 public:
  // Called on the watch thread (and once in Start, on the caller's thread) with the program in front;
  // empty when no window is active.
  using Report = std::function<void(ProgramIdentity program)>;

  explicit X11ActiveWindow(Report report);
  ~X11ActiveWindow();
  X11ActiveWindow(const X11ActiveWindow&) = delete;
  X11ActiveWindow& operator=(const X11ActiveWindow&) = delete;

  // Connects to `display` (null: $DISPLAY), reports the window active now and starts watching. False
  // without an X server.
  bool Start(const char* display = nullptr);
  // Ends the watch thread at once; safe to call more than once.
  void Stop();

 private:
  void Watch();
  void ReportActiveWindow();
  unsigned InternAtom(const char* name);

  Report report_;
  xcb_connection_t* connection_ = nullptr;
  unsigned root_ = 0;
  unsigned activeAtom_ = 0;
  unsigned pidAtom_ = 0;
  unsigned lastWindow_ = ~0u;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace tavlin::programs
