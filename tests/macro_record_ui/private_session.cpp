#include "private_session.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tavlin::testing {
namespace {

// Runs `argv` with the write end of a pipe as file descriptor `fd` in the child; the first line it
// writes there (once it is ready) is returned. The read blocks until the child writes or exits.
pid_t SpawnAndReadLine(std::vector<std::string> argv, std::string& line) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that crashes leaves no server behind
    close(fds[0]);
    for (std::string& arg : argv)
      if (const auto at = arg.find("{fd}"); at != std::string::npos) arg.replace(at, 4, std::to_string(fds[1]));
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  char c = 0;
  while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(fds[0]);
  return pid;
}

void StopChild(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

bool PrivateSession::Start(std::string& error) {
  std::string display;
  xServer_ = SpawnAndReadLine(
      {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "2560x1600x24", "-nolisten", "tcp", "-noreset"}, display);
  if (xServer_ < 0 || display.empty()) {
    error = "Xvfb did not start";
    return false;
  }
  bus_ = SpawnAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, busAddress_);
  if (bus_ < 0 || busAddress_.empty()) {
    error = "dbus-daemon did not start";
    return false;
  }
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
