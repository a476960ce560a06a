// The names a running process answers to, read from /proc: its command name ("comm", cut to 15
// characters by the kernel) and its executable's file name.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tavlin::programs {

// Command name and executable name of `pid`, those that can be read; empty for a process that is gone
// or not ours to read.
std::vector<std::string> ProcessNames(pid_t pid);

// The executables of this user's running processes, each once, sorted: what the user picks a program
// from when binding it.
std::vector<std::string> RunningPrograms();

}  // namespace tavlin::programs
