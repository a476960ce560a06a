// The wrapping step every animated effect moves its phase with.
#pragma once

#include <cstdint>

namespace tavlin::lighting {

// An 8-bit counter below `limit`. Forward (direction nonzero) adds `step` and wraps to 0 when the
// result reaches the limit; backward subtracts `step` and, having passed below 0 (the byte wrapped
// to limit or more), continues at limit - step. So with limit 128, 0 steps back to 127.
constexpr uint8_t StepPhase(uint8_t direction, uint8_t limit, uint8_t value, uint8_t step = 1) {
  if (direction != 0) {
    const auto next = static_cast<uint8_t>(value + step);
    return next >= limit ? uint8_t{0} : next;
  }
  const auto next = static_cast<uint8_t>(value - step);
  return next >= limit ? static_cast<uint8_t>(limit - step) : next;
}

}  // namespace tavlin::lighting
