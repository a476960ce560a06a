#pragma once

// Debug-level diagnostics: packet dumps and fixed diagnostic texts. Off unless the environment variable
// TAVLIN_DEBUG is "1"; when on, every text goes to stderr as one line.

#include <string_view>

namespace tavlin {

// True when TAVLIN_DEBUG=1 was set at the first call (read once per process).
bool DebugLogEnabled();

// Writes text and a line end to stderr when enabled; does nothing otherwise. Safe from any thread.
void DebugLog(std::string_view text);

}  // namespace tavlin
