#pragma once

// Runs a short helper program (gsettings) and collects what it prints, without blocking its caller for
// longer than a bound: the output pipe and the caller's cancel fd are watched with poll(), and a helper
// that overstays is killed.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavlin::update {

// The helper's standard output when it exits with status 0 within `timeout`; nothing when it cannot be
// started, fails, prints more than 64 KiB, overstays or `cancelFd` (>= 0) becomes readable.
std::optional<std::string> CommandOutput(const std::vector<std::string>& argv,
                                         std::chrono::milliseconds timeout, int cancelFd = -1);

}  // namespace tavlin::update
