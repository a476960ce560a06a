// The keyboard's settings block. The keyboard keeps one 64-byte block per profile at offset 64 x profile
// of its settings area, whose byte 0 is the profile active on the keyboard. The block holds the light
// settings (in the keyboard's terms: mode code, 4 - speed), the lock flags, the 6-key flag and the report
// rate; the repeat settings are the host's alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "profiles/profile_records.h"

namespace tavlin::devices {

inline constexpr std::size_t kKeyboardBlockSize = 64;
// Mode indexes past this one are recorded effects: they go to the keyboard as its own recorded mode,
// index 0.
inline constexpr uint8_t kHighestKeyboardModeIndex = 30;
inline constexpr uint8_t kKeyboardRecordedModeIndex = 0;
inline constexpr uint16_t kHighestPollingRate = 3;

namespace keyboard_byte {
inline constexpr std::size_t kProfile = 0;
inline constexpr std::size_t kMode = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kSpeed = 3;
inline constexpr std::size_t kDirection = 4;
inline constexpr std::size_t kColourful = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
inline constexpr std::size_t kCleared = 16;  // written 0 and cleared on reading
inline constexpr std::size_t kLedMode = 18;
inline constexpr std::size_t kWFlag = 19;
inline constexpr std::size_t kKey6Flag = 20;
inline constexpr std::size_t kWinFlag = 21;
inline constexpr std::size_t kPollingRate = 22;
inline constexpr std::size_t kCustomGroup = 25;
inline constexpr std::size_t kEventValue = 26;  // what event 0x11YX reports as Y
}  // namespace keyboard_byte

using KeyboardBlock = std::array<uint8_t, kKeyboardBlockSize>;

// Where the block of a settings page starts.
constexpr uint32_t KeyboardBlockOffset(int page) { return static_cast<uint32_t>(page) * kKeyboardBlockSize; }

// The keyboard's code for a mode index (`codes`: the code of each index; empty: the index itself).
uint8_t KeyboardModeCode(std::span<const uint8_t> codes, uint8_t modeIndex);

// The block written: byte 0 = `value`, the light settings, the flags and the report rate. A flag byte
// is sent as the profile holds it (the keyboard reads nonzero as set); a report rate outside 0-3 as 0.
KeyboardBlock EncodeKeyboardBlock(const profiles::LightInfoRecord& light,
                                  const profiles::KeyboardSystemRecord& system,
                                  std::span<const uint8_t> codes, uint8_t value);

// The host's copy of a block as read: byte 0 the active profile, byte 1 the mode index (unchanged when
// no index has the keyboard's code), byte 16 cleared.
KeyboardBlock DecodeKeyboardBlock(std::span<const uint8_t, kKeyboardBlockSize> read, uint8_t activeProfile,
                                  std::span<const uint8_t> codes);

// The light settings a copy holds (mode, brightness, speed, direction, colourful, colour, LED mode); the
// rest comes from `base`.
profiles::LightInfoRecord KeyboardLightOf(const KeyboardBlock& copy, profiles::LightInfoRecord base);

// The flags a copy holds ("Key6Flag", "WFlag", "WinFlag"); repeat, repeat delay and report rate stay as
// in `base`: the keyboard is not their keeper.
profiles::KeyboardSystemRecord KeyboardFlagsOf(const KeyboardBlock& copy,
                                               profiles::KeyboardSystemRecord base);

}  // namespace tavlin::devices
