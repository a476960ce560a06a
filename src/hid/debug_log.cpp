#include "hid/debug_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavlin {

bool DebugLogEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("TAVLIN_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void DebugLog(std::string_view text) {
  if (!DebugLogEnabled()) return;
  // One write per line, so lines of different threads do not interleave.
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tavlin
