/*
 * Starts a private Xvfb server and a session dbus-daemon, then points DISPLAY,
 * DBUS_SYSTEM_BUS_ADDRESS and QT_QPA_PLATFORM at them for the process and anything it starts
 * later. The destructor stops whichever children were started, the bus before the X server, even
 * when Start failed halfway.
 */
#include "private_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "support/spawn_child.h"

namespace tavlin::testing {
namespace {

void StopChild(pid_t pid) {
  // A pid of -1 means the child was never started, so nothing is signalled or waited for.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

bool PrivateSession::Start(std::string& error) {
  std::string display;
  xServer_ = SpawnChild(
      {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "2560x1600x24", "-nolisten", "tcp", "-noreset"}, &display);
  if (xServer_ < 0 || display.empty()) {
    error = "Xvfb did not start";
    return false;
  }
  // Reached only once Xvfb is up; if the bus then fails, xServer_ is already set and the
  // destructor still stops it.
  bus_ = SpawnChild({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, &busAddress_);
  if (bus_ < 0 || busAddress_.empty()) {
    error = "dbus-daemon did not start";
    return false;
  }
  // The display string holds only the number, so ":" is prefixed, e.g. "1" becomes ":1".
  setenv("DISPLAY", (":" + display).c_str(), 1);
  setenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress_.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

PrivateSession::~PrivateSession() {
  StopChild(bus_);
  StopChild(xServer_);
}

}  // namespace tavlin::testing
