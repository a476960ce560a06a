/*
 * Converts one profile's settings block between the pad's terms and the host copy. Decoding maps
 * the pad's mode code to an index and flips the speed; encoding takes the first 21 bytes and maps
 * them back. The light-settings helpers move fields between the copy and a LightInfoRecord.
 */
#include "products/pad/pad_settings_block.h"

#include <algorithm>

#include "devices/light_mode_codes.h"

namespace tavlin::devices {

uint8_t PadModeCode(ModeCodes codes, uint8_t modeIndex) {
  if (codes.empty()) return modeIndex;
  // With codes {0x10, 0x11}, index 1 is sent as 0x11 and index 7 as 0x10.
  return modeIndex < codes.size() ? codes[modeIndex] : codes[0];
}

uint8_t PadModeIndex(ModeCodes codes, uint8_t code, uint8_t fallback) {
  const auto match = std::find(codes.begin(), codes.end(), code);
  if (match == codes.end()) return fallback;
  return static_cast<uint8_t>(match - codes.begin());
}

PadWrittenBytes EncodePadBlock(const PadBlock& copy, ModeCodes codes) {
  PadWrittenBytes bytes{};
  // Every other written byte goes out exactly as the copy holds it, the profile byte included;
  // only mode and speed are rewritten below.
  std::copy_n(copy.begin(), kPadWrittenBytes, bytes.begin());
  bytes[pad_byte::kMode] =
      PadModeCode(codes, SentModeIndex(copy[pad_byte::kMode], kHighestPadModeIndex, kPadRecordedModeIndex));
  bytes[pad_byte::kSpeed] = FlipPadSpeed(copy[pad_byte::kSpeed]);
  return bytes;
}

PadBlock DecodePadBlock(std::span<const uint8_t, kPadBlockSize> read, uint8_t activeProfile,
                        ModeCodes codes) {
  PadBlock copy{};
  std::copy(read.begin(), read.end(), copy.begin());
  copy[pad_byte::kProfile] = activeProfile;
  // The raw code is its own fallback, so a code missing from the table stays in the copy
  // unchanged; a read speed of 1 becomes 3 below.
  copy[pad_byte::kMode] = PadModeIndex(codes, read[pad_byte::kMode], read[pad_byte::kMode]);
  copy[pad_byte::kSpeed] = FlipPadSpeed(read[pad_byte::kSpeed]);
  return copy;
}

void TakeLightSettings(PadBlock& copy, const profiles::LightInfoRecord& settings) {
  copy[pad_byte::kMode] = settings.mode;
  copy[pad_byte::kBrightness] = settings.brightness;
  copy[pad_byte::kSpeed] = settings.speed;
  copy[pad_byte::kColourful] = settings.multiColor;
  copy[pad_byte::kRed] = settings.red;
  copy[pad_byte::kGreen] = settings.green;
  copy[pad_byte::kBlue] = settings.blue;
}

profiles::LightInfoRecord LightSettingsOf(const PadBlock& copy, profiles::LightInfoRecord base) {
  base.mode = ModeAfterRead(base.mode, copy[pad_byte::kMode], kHighestPadModeIndex, kPadRecordedModeIndex);
  base.brightness = copy[pad_byte::kBrightness];
  base.speed = copy[pad_byte::kSpeed];
  base.multiColor = copy[pad_byte::kColourful];
  base.red = copy[pad_byte::kRed];
  base.green = copy[pad_byte::kGreen];
  base.blue = copy[pad_byte::kBlue];
  return base;
}

}  // namespace tavlin::devices
