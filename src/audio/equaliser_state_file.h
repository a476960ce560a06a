// The equaliser's switch and bands kept across runs, as the headset's own chip would keep them:
// the chain starts from them when the program starts again.
#pragma once

#include <filesystem>

#include "audio/equaliser_bands.h"

namespace tavlin::audio {

// The file in the headset's product folder.
std::filesystem::path EqualiserStatePath();

// Defaults (off, all bands 0) when the file is missing or does not read as settings.
EqualiserSettings ReadEqualiserSettings(const std::filesystem::path& path);

// Atomic; false when it could not be written (the old file is left as it was).
bool WriteEqualiserSettings(const std::filesystem::path& path, const EqualiserSettings& settings);

}  // namespace tavlin::audio
