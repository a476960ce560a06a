// The mouse's settings block. The mouse keeps one block per profile at offset 128 x profile of its
// settings area, whose byte 0 is the profile active on the mouse. The host writes the first 66
// bytes of a block (lighting, report rate, current DPI stage, five DPI stages, screen size and
// movement correction) and reads 71 back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "profiles/profile_records.h"

namespace tavlin::devices {

inline constexpr std::size_t kMouseBlockStride = 128;
inline constexpr std::size_t kMouseBlockRead = 71;
inline constexpr std::size_t kMouseBlockWritten = 66;
inline constexpr std::size_t kMouseStageRecordSize = 9;
inline constexpr std::size_t kMouseBlockStages = 5;
// Mode indexes past this one are recorded effects: they go to the mouse as its own recorded mode.
inline constexpr uint8_t kHighestMouseModeIndex = 11;
inline constexpr uint8_t kMouseRecordedModeIndex = 5;
inline constexpr uint16_t kHighestReportStage = 4;

namespace mouse_byte {
inline constexpr std::size_t kProfile = 0;
inline constexpr std::size_t kMode = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kSpeed = 3;
inline constexpr std::size_t kDirection = 4;
inline constexpr std::size_t kColourful = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
inline constexpr std::size_t kCleared = 9;  // written 0 and cleared on reading
inline constexpr std::size_t kReportStage = 11;
inline constexpr std::size_t kCurrentStage = 12;
inline constexpr std::size_t kFirstStage = 14;
inline constexpr std::size_t kFlag = 59;
inline constexpr std::size_t kScreenWidth = 60;
inline constexpr std::size_t kScreenHeight = 62;
inline constexpr std::size_t kCorrectMinSq = 64;
inline constexpr std::size_t kCorrectPixThresh = 65;
}  // namespace mouse_byte

using MouseBlock = std::array<uint8_t, kMouseBlockRead>;
using MouseWrittenBytes = std::array<uint8_t, kMouseBlockWritten>;

// What the block is built from: the profile's settings in host terms.
struct MouseSettings {
  profiles::LightInfoRecord light;
  uint16_t reportStage = 0;
  int currentStage = 0;
  std::vector<profiles::DpiStageRecord> stages;  // the first five go into the block
  std::vector<profiles::CorrectionEntry> corrections;
};

// What one write adds: byte 0, the flag byte and the screen size.
struct MouseWriteArgs {
  uint8_t value = 0;
  uint8_t flag = 1;
  int screenWidth = 0;
  int screenHeight = 0;
};

// Where the block of a settings page starts; nullopt for a page whose block the 16-bit offsets of
// the protocol cannot reach.
std::optional<uint32_t> MouseBlockOffset(int page);

// The mouse's code for a mode index (`codes`: the code of each index; empty: the index itself).
uint8_t MouseModeCode(std::span<const uint8_t> codes, uint8_t modeIndex);

// The 66 bytes written. Stages the profile lacks stay zero; a report stage outside 0-4 or a current
// stage outside 0-4 goes as 0; the screen size is kept within 16 bits.
MouseWrittenBytes EncodeMouseBlock(const MouseSettings& settings, std::span<const uint8_t> codes,
                                   const MouseWriteArgs& args);

// The host's copy of a block as read: byte 0 the active profile, byte 1 the mode index (unchanged
// when no index has the mouse's code), byte 9 cleared.
MouseBlock DecodeMouseBlock(std::span<const uint8_t, kMouseBlockRead> read, uint8_t activeProfile,
                            std::span<const uint8_t> codes);

// The light settings a copy holds; the direction and the rest come from `base`.
profiles::LightInfoRecord LightSettingsOf(const MouseBlock& copy, profiles::LightInfoRecord base);

}  // namespace tavlin::devices
