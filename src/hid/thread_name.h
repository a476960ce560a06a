#pragma once

// Names the calling thread (at most 15 characters are kept), so that tools reading
// /proc/PID/task/*/comm (top -H, the whole-program bench) can tell the program's threads apart.

#include <string_view>

namespace tavlin::hid {

void NameThisThread(std::string_view name);

}  // namespace tavlin::hid
