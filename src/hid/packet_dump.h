#pragma once

// Hex dumps of command packets for the debug log.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavlin::hid {

// Two lines of 32 bytes each ("%02x" per byte, groups of four: three spaces between the first four
// groups, two between the later ones), joined by a line end. Missing bytes of a short buffer print as 00.
std::string FormatPacketDump(std::span<const uint8_t> bytes);

// Logs the caption and the dump of a 64-byte packet, when the debug log is on.
void LogPacket(std::string_view caption, std::span<const uint8_t> bytes);

}  // namespace tavlin::hid
