// Time as the light effects count it: a 32-bit millisecond tick that wraps after about 49 days.
// Intervals are differences taken as unsigned numbers, so they stay right across the wrap. The
// effects take the current tick as an argument; devices pass SteadyTickMs(), tests their own.
#pragma once

#include <cstdint>

namespace tavlin::lighting {

using TickMs = uint32_t;

// Milliseconds of the monotonic clock, truncated to 32 bits.
TickMs SteadyTickMs();

// Milliseconds from `since` to `now`.
constexpr uint32_t ElapsedMs(TickMs since, TickMs now) { return static_cast<uint32_t>(now - since); }

}  // namespace tavlin::lighting
