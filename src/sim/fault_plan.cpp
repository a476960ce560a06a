/*
 * Picks, in the order added, the first fault that fires for a command, while each matching fault
 * still counts the request.
 */
#include "sim/fault_plan.h"

namespace tavlin::sim {

std::optional<Fault> FaultPlan::Match(uint8_t command) {
  std::optional<Fault> hit;
  for (Armed& armed : faults_) {
    if (armed.fault.command && *armed.fault.command != command) continue;
    const uint32_t index = armed.seen++;
    if (hit || index < armed.fault.skip) continue;
    // With skip 2 and times 1, requests 0 and 1 pass, request 2 meets the fault, and later
    // requests pass.
    if (armed.fault.times == 0 || index - armed.fault.skip < armed.fault.times) hit = armed.fault;
  }
  return hit;
}

}  // namespace tavlin::sim
