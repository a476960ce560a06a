// The head of the keyboard's and the mouse's settings blocks: bytes 1-8 carry the light settings in the
// device's terms (mode code, brightness, 4 - speed, direction, colourful flag, red, green, blue).
#pragma once

#include <cstdint>
#include <span>

#include "profiles/profile_records.h"

namespace tavlin::devices {

// Writes bytes 1-8 of `block` (at least 9 bytes) with `modeCode` for the mode.
void PutLightHead(std::span<uint8_t> block, const profiles::LightInfoRecord& light, uint8_t modeCode);

}  // namespace tavlin::devices
