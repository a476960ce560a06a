// The shooting-assist image a mouse replays its four gun sequences from (command 0x17): the macro image
// layout with exactly one block per gun, built from the sequence documents "ShootData_<gun>.Shoot" of the
// mouse's product folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "macros/macro_event.h"

namespace tavlin::macros {

inline constexpr int kGunCount = 4;

// "ShootData_<gun>.Shoot" in `folder`.
std::filesystem::path ShootDocumentPath(const std::filesystem::path& folder, int gun);

// The events of gun `gun`'s sequence in the device form. A document that is missing, empty, too large or
// not an event document is what the page would show after putting the template in its place: the
// template's events (none when the template cannot be read either). Nothing is written.
std::vector<DeviceMacroEvent> ReadShootEvents(const std::filesystem::path& folder,
                                              const std::filesystem::path& templateFolder, int gun);

// The image of the four sequences; none when it would not fit the image's 16-bit header.
std::optional<std::vector<uint8_t>> BuildShootImage(const std::filesystem::path& folder,
                                                    const std::filesystem::path& templateFolder);

}  // namespace tavlin::macros
