// "updatetime.config": the date of the last update check.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "update/update_time_file.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::FreshScratchFolder() / "updatetime.config";
  fuzz::WriteBytes(file, {data, size});
  (void)update::ReadLastCheckDate(file);
  return 0;
}
