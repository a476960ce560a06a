/*
 * Keeps a per-thread override of the light clock. PassTime sets it for its lifetime and restores
 * what was there before, so nested PassTimes unwind in order. LightNowMs reads the override
 * whenever it is set.
 */
#include "lighting/light_clock.h"

namespace tavlin::lighting {

namespace {
thread_local bool passTimeSet = false;
thread_local TickMs passTime = 0;
}  // namespace

TickMs TickOf(std::chrono::steady_clock::time_point at) {
  const auto sinceStart = at.time_since_epoch();
  return static_cast<TickMs>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

TickMs SteadyTickMs() { return TickOf(std::chrono::steady_clock::now()); }

TickMs LightNowMs() { return passTimeSet ? passTime : SteadyTickMs(); }

PassTime::PassTime(std::chrono::steady_clock::time_point at) : hadOuter_(passTimeSet), outer_(passTime) {
  passTimeSet = true;
  passTime = TickOf(at);
}

PassTime::~PassTime() {
  passTimeSet = hadOuter_;
  passTime = outer_;
}

}  // namespace tavlin::lighting
