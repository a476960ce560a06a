// The macro memory image a keyboard or mouse replays its macros from (command 0x15), numbers
// little-endian:
//   0   u16  0x55AA
//   2   u16  total size in bytes
//   4   u16  number of macros n
//   6   10   zero
//   16  2n   offset of each macro's block from the start of the image
//   ...      the blocks in order: u16 event count, two zero bytes, 4 bytes per event
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/macro_event.h"

namespace tavlin::macros {

inline constexpr uint16_t kMacroImageMagic = 0x55AA;
inline constexpr std::size_t kMacroImageHeaderSize = 16;
inline constexpr std::size_t kMacroOffsetSize = 2;
inline constexpr std::size_t kMacroBlockHeaderSize = 4;
// The device information block gives the macro memory in units of this many bytes (byte 6).
inline constexpr std::size_t kMacroUnitBytes = 128;
inline constexpr std::size_t kMacroUnitsByte = 6;
// The image's own size and offsets are 16-bit.
inline constexpr std::size_t kMaxMacroImageSize = 0xFFFF;

// 16 + 6n + 4 x events. 64-bit, so no event count read from a file can make it wrap.
uint64_t MacroImageSize(std::span<const std::size_t> eventCounts);

// The macro memory a device reports: units x 128 bytes.
std::size_t MacroCapacity(uint8_t units);

// How many 4-byte events too many, plus one, as the user is told; 0 when the image fits.
int MacroImageExcess(uint64_t imageSize, std::size_t capacity);

// The image of these macros in this order; none when it would not fit the 16-bit header.
std::optional<std::vector<uint8_t>> BuildMacroImage(std::span<const std::vector<DeviceMacroEvent>> macros);

}  // namespace tavlin::macros
