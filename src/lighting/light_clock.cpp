#include "lighting/light_clock.h"

#include <chrono>

namespace tavlin::lighting {

TickMs SteadyTickMs() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<TickMs>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace tavlin::lighting
