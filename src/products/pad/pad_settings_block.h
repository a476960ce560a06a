// The mouse pad's settings block: one 64-byte block per profile at offset 64 x profile of the
// settings area (byte 0 of the area is the active profile). The pad keeps its light settings in
// the first bytes; the host keeps a copy in its own terms (mode index, speed 0-4) and converts
// to the pad's terms (mode code, 4 - speed) on the way out and back on the way in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "profiles/profile_records.h"

namespace tavlin::devices {

inline constexpr std::size_t kPadBlockSize = 64;     // read from the pad
inline constexpr std::size_t kPadWrittenBytes = 21;  // written back
inline constexpr uint8_t kPadSlowestSpeed = 0;
inline constexpr uint8_t kPadFastestSpeed = 4;
// Mode indexes past this one are recorded effects: they go to the pad (and the headset) as its own
// recorded mode.
inline constexpr uint8_t kHighestPadModeIndex = 8;
inline constexpr uint8_t kPadRecordedModeIndex = 5;

// Byte positions inside the block.
namespace pad_byte {
inline constexpr std::size_t kProfile = 0;
inline constexpr std::size_t kMode = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kSpeed = 3;
inline constexpr std::size_t kColourful = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
}  // namespace pad_byte

using PadBlock = std::array<uint8_t, kPadBlockSize>;
using PadWrittenBytes = std::array<uint8_t, kPadWrittenBytes>;
// For each light mode index the pad's code for it.
using ModeCodes = std::span<const uint8_t>;

// Where the block of a profile page starts in the settings area.
constexpr uint32_t PadBlockOffset(int page) { return static_cast<uint32_t>(page) * kPadBlockSize; }

// The pad counts speed the other way round (0 fastest); a speed outside 0-4 from either side is
// taken as the nearest end, so a stray byte never turns into a wrapped-around speed.
constexpr uint8_t FlipPadSpeed(uint8_t speed) {
  return static_cast<uint8_t>(kPadFastestSpeed - (speed > kPadFastestSpeed ? kPadFastestSpeed : speed));
}

// The pad's code for a mode index. An index the table does not cover is sent as the code of index
// 0; without a table the index is sent as it is.
uint8_t PadModeCode(ModeCodes codes, uint8_t modeIndex);
// The first mode index whose code is `code`; `fallback` when none has it.
uint8_t PadModeIndex(ModeCodes codes, uint8_t code, uint8_t fallback);

// The 21 bytes written to the pad from the host's copy.
PadWrittenBytes EncodePadBlock(const PadBlock& copy, ModeCodes codes);
// The host's copy of a block as read from the pad: byte 0 = the active profile, byte 1 = the mode
// index (unchanged when no index has the pad's code), byte 3 = the speed.
PadBlock DecodePadBlock(std::span<const uint8_t, kPadBlockSize> read, uint8_t activeProfile, ModeCodes codes);

// Puts a profile's light settings into the copy (mode, brightness, speed, colourful, colour).
void TakeLightSettings(PadBlock& copy, const profiles::LightInfoRecord& settings);
// The light settings the copy holds; the other fields (direction, spare bytes) come from `base`.
profiles::LightInfoRecord LightSettingsOf(const PadBlock& copy, profiles::LightInfoRecord base);

}  // namespace tavlin::devices
