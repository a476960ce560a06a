// The macro documents of a product folder: "macro.config" (the list) and the event files it names. The
// input is both the list and every event file, so each entry of a hostile list finds a hostile file.
#include <cstddef>
#include <cstdint>

#include "files/storage.h"
#include "fuzz_support.h"
#include "macros/macro_events_file.h"
#include "macros/macro_list.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  (void)macros::ParseEventDocument(profiles::ParseJson(fuzz::AsText(data, size)));

  const auto folder = fuzz::FreshScratchFolder();
  fuzz::WriteBytes(folder / "macro.config", input);
  const macros::MacroList list = macros::MacroList::Load(folder);
  (void)list.Names();
  for (int index = 0; index < static_cast<int>(list.size()) && index < 8; ++index) {
    const auto path = list.EventFilePath(index);
    if (!path.empty() && path.parent_path() != folder) std::abort();  // never outside the folder
    if (!path.empty()) fuzz::WriteBytes(path, input);
    (void)list.ReadEvents(index);
  }
  return 0;
}
