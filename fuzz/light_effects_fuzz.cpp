// "default_light.json": the light modes each page offers and the mode codes sent for them.
#include <cstddef>
#include <cstdint>

#include "devices/light_mode_codes.h"
#include "files/storage.h"
#include "fuzz_support.h"
#include "lighting/light_effect_list.h"

using namespace tavlin;

// Each input is parsed as JSON text and then read as each of the four variants.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Json::Value document = profiles::ParseJson(fuzz::AsText(data, size));
  for (int variant = 0; variant < 4; ++variant) {
    // Only a variant that ReadLightEffects accepts has its effects queried for mode codes, for the
    // mode values of indices 0 to 3 and for the index of mode value 3.
    if (const auto effects = lighting::ReadLightEffects(document, variant)) {
      (void)devices::ModeCodesOf(*effects);
      for (int index = 0; index < 4; ++index) (void)lighting::ModeValueOf(*effects, index);
      (void)lighting::IndexOfModeValue(*effects, 3);
    }
    (void)devices::ModeCodesOf(document, variant);
  }
  return 0;
}
