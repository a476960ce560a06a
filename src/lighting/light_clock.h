// Time as the light effects count it: a 32-bit millisecond tick that wraps after about 49 days.
// Intervals are differences taken as unsigned numbers, so they stay right across the wrap. The
// effects take the current tick as an argument; devices pass LightNowMs(), tests their own.
#pragma once

#include <chrono>
#include <cstdint>

namespace tavlin::lighting {

using TickMs = uint32_t;

// Milliseconds of the monotonic clock, truncated to 32 bits.
TickMs SteadyTickMs();
// The same for a time of that clock.
TickMs TickOf(std::chrono::steady_clock::time_point at);

// The time a light pass runs at: while a PassTime lives on this thread, the time it names (a light
// thread catching up runs each pass as of when it fell due, so a late frame shows what a punctual one
// would have); otherwise the monotonic clock's.
TickMs LightNowMs();

class PassTime {
 public:
  explicit PassTime(std::chrono::steady_clock::time_point at);
  ~PassTime();
  PassTime(const PassTime&) = delete;
  PassTime& operator=(const PassTime&) = delete;

 private:
  bool hadOuter_;
  TickMs outer_;
};

// Milliseconds from `since` to `now`.
constexpr uint32_t ElapsedMs(TickMs since, TickMs now) { return static_cast<uint32_t>(now - since); }

}  // namespace tavlin::lighting
