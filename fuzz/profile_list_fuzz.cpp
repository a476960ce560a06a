// "ProfileList.ini": the list of a product's profiles, the selected one, and the file names it leads to.
#include <cstddef>
#include <cstdint>

#include "files/storage.h"
#include "fuzz_support.h"
#include "profiles/profile_list_document.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto list = profiles::ParseProfileList(profiles::ParseJson(fuzz::AsText(data, size)));
  if (!list) return 0;
  // What was accepted names only files inside the product's folder and writes back as it was read.
  for (const auto& entry : list->entries)
    if (!profiles::IsPlainFileName(entry.identity)) std::abort();
  const auto again = profiles::ParseProfileList(profiles::ProfileListToJson(*list));
  if (!again || again->entries != list->entries) std::abort();
  return 0;
}
