#pragma once

#include <string_view>

namespace tavlin {

// The program's version, set by the build.
std::string_view Version();

}  // namespace tavlin
