// A simulator scenario file (tavlin --simulate FILE): which products are plugged, how, and built with what.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sim/scenario.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto scenario = sim::ParseScenario(fuzz::AsText(data, size), &error);
  if (!scenario && error.empty()) std::abort();  // a refusal always says why
  return 0;
}
