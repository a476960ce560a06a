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

// A recorded effect (a mode index past the product's own modes, the last of which is `highest`) reaches the
// device as the product's own recorded mode, `recorded`.
constexpr uint8_t SentModeIndex(uint8_t mode, uint8_t highest, uint8_t recorded) {
  return mode > highest ? recorded : mode;
}

// The mode a settings read leaves: while the host plays a recorded effect the device reports the recorded
// mode it was sent, and the effect the user chose stays.
constexpr uint8_t ModeAfterRead(uint8_t current, uint8_t read, uint8_t highest, uint8_t recorded) {
  return current > highest && read == recorded ? current : read;
}

// The codes of the effects, in mode order.
std::vector<uint8_t> ModeCodesOf(const lighting::LightEffectList& effects);

// The codes of one page variant; nullopt when the document has no list for it, so the caller
// keeps what it had. An entry without a usable "value" has code 0 and keeps its index.
std::optional<std::vector<uint8_t>> ModeCodesOf(const Json::Value& defaultLight, int pageVariant);

// The same from the file (a missing or broken file gives nullopt).
std::optional<std::vector<uint8_t>> ReadModeCodes(const std::filesystem::path& defaultLightFile,
                                                  int pageVariant);

}  // namespace tavlin::devices
