// The colour palette document ("color_option_info.config") and the colour texts in it.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "lighting/palette_document.h"

using namespace tavlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)lighting::ReadPaletteColour(fuzz::AsText(data, size));
  (void)lighting::IsFilledSlot(fuzz::AsText(data, size));
  // The scratch folder is emptied first, so no file left by an earlier input is read.
  const auto folder = fuzz::FreshScratchFolder();
  // The file gets the palette's own name, and the template path points at nothing in the folder,
  // so Load reads only the fuzzed file.
  const auto file = folder / lighting::kPaletteFileName;
  fuzz::WriteBytes(file, {data, size});
  (void)lighting::PaletteDocument(file, folder / "no-template").Load();
  return 0;
}
