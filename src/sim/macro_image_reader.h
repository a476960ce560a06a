#pragma once

// Reading a keyboard's or mouse's macro memory back the way its firmware walks it: the 0x55AA
// header, the block offsets, each block's events. For tests and tavlinctl, so they can tell what the
// device would replay rather than compare bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavlin::sim {

struct ReplayedEvent {
  uint16_t delay = 0;  // milliseconds after the event
  uint8_t type = 0;    // without the press bit
  bool down = false;   // the press bit (0x80) of the type byte
  uint8_t button = 0;

  bool operator==(const ReplayedEvent&) const = default;
};

struct MacroMemory {
  uint16_t totalSize = 0;         // header bytes 2-3
  bool reservedZero = true;       // header bytes 6-15 and every block's bytes 2-3 are zero
  std::vector<uint16_t> offsets;  // of each block, from the start of the image
  std::vector<std::vector<ReplayedEvent>> macros;

  bool operator==(const MacroMemory&) const = default;
};

// None when the memory holds no image: no 0x55AA, a size beyond the memory, a block offset or event
// that lies outside the image.
std::optional<MacroMemory> ReadMacroMemory(std::span<const uint8_t> memory);

}  // namespace tavlin::sim
