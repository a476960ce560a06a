// The light-mode code table of a product: for each light mode index the code the device knows the
// mode by, the "value" members of "DefaultLightName"[page variant] in "default_light.json" as the
// light page's effect list reads them.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "lighting/light_effect_list.h"

namespace tavlin::devices {

// The codes of the effects, in mode order.
std::vector<uint8_t> ModeCodesOf(const lighting::LightEffectList& effects);

// The codes of one page variant; nullopt when the document has no list for it, so the caller
// keeps what it had. An entry without a usable "value" has code 0 and keeps its index.
std::optional<std::vector<uint8_t>> ModeCodesOf(const Json::Value& defaultLight, int pageVariant);

// The same from the file (a missing or broken file gives nullopt).
std::optional<std::vector<uint8_t>> ReadModeCodes(const std::filesystem::path& defaultLightFile,
                                                  int pageVariant);

}  // namespace tavlin::devices
