// Starts a helper program for a test (an X server, a bus, a window manager) and, when asked, reads the
// first line it writes once it is ready.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tavlin::testing {

// Runs `argv`, where "{fd}" names the write end of a pipe; with `line`, returns after the first line the
// child writes there (the read ends when it writes or exits). The child ends with the test's process.
inline pid_t SpawnChild(std::vector<std::string> argv, std::string* line) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that crashes leaves nothing behind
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
  while (line && pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line->push_back(c);
  close(fds[0]);
  return pid;
}

}  // namespace tavlin::testing
