// The program in front on a wlroots compositor (sway and others): the compositor lists every toplevel
// window to a client of its foreign-toplevel manager, with each one's application id and states. A
// thread of its own blocks on the Wayland connection (and a stop eventfd) and reports the application
// id of the activated toplevel whenever that changes, or nothing when none is activated.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "programs/program_identity.h"

namespace tavlin::programs {

class WaylandActiveToplevel {
 public:
  // Called on the watch thread (and once in Start, on the caller's thread) with the program in front;
  // empty when no toplevel is activated.
  using Report = std::function<void(ProgramIdentity program)>;

  explicit WaylandActiveToplevel(Report report);
  ~WaylandActiveToplevel();
  WaylandActiveToplevel(const WaylandActiveToplevel&) = delete;
  WaylandActiveToplevel& operator=(const WaylandActiveToplevel&) = delete;

  // Connects to `display` (a socket name in $XDG_RUNTIME_DIR or a path; null: $WAYLAND_DISPLAY), reports
  // the toplevel activated now and starts watching. False without a compositor, or when it lists no
  // toplevels to its clients (GNOME's and KDE's do not).
  bool Start(const char* display = nullptr);
  // Ends the watch thread at once; safe to call more than once.
  void Stop();

  struct Session;  // the connection and what the compositor told of its toplevels

 private:
  void Watch();

  Report report_;
  std::unique_ptr<Session> session_;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace tavlin::programs
