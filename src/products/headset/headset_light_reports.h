// The headset's light frame: the 13 light colours travel in twelve 17-byte HID output reports, one
// colour channel of one half of the lights per report, each half sent to both targets. Channels are
// scaled by the light's brightness and capped at 247, which the headset's LED driver needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/light_entries.h"

namespace tavlin::headset {

inline constexpr std::size_t kHeadsetLightCount = 13;
inline constexpr std::size_t kLightReportSize = 17;
inline constexpr std::size_t kLightReportCount = 12;
inline constexpr uint8_t kLightReportId = 0xFF;
inline constexpr uint8_t kLightChannelCap = 247;

using LightReport = std::array<uint8_t, kLightReportSize>;
using LightReports = std::array<LightReport, kLightReportCount>;

// The twelve reports in the order they are sent. They are built in one buffer, so a report of the
// six last lights keeps byte 10 from the report before it (the seventh light of the same channel).
LightReports BuildLightReports(const lighting::LightEntries& lights);

}  // namespace tavlin::headset
