/*
 * Converts between the host's profile records and the keyboard's 64-byte settings block.
 * EncodeKeyboardBlock builds a block to send from a light record and a system record.
 * DecodeKeyboardBlock turns a block read back into the host's copy, and KeyboardLightOf and
 * KeyboardFlagsOf then lift the light settings and flags out of that copy. Mode values pass
 * through the codes table both ways, so a decoded copy holds a mode index, not the keyboard's
 * code.
 */
#include "products/keyboard/keyboard_settings_block.h"

#include <algorithm>

#include "devices/light_block_head.h"
#include "devices/light_mode_codes.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {

using namespace keyboard_byte;

uint8_t KeyboardModeCode(std::span<const uint8_t> codes, uint8_t modeIndex) {
  return PadModeCode(codes, SentModeIndex(modeIndex, kHighestKeyboardModeIndex, kKeyboardRecordedModeIndex));
}

KeyboardBlock EncodeKeyboardBlock(const profiles::LightInfoRecord& light,
                                  const profiles::KeyboardSystemRecord& system,
                                  std::span<const uint8_t> codes, uint8_t value) {
  KeyboardBlock bytes{};
  bytes[kProfile] = value;
  PutLightHead(bytes, light, KeyboardModeCode(codes, light.mode));
  bytes[kLedMode] = light.zzccLedMode;
  bytes[kWFlag] = static_cast<uint8_t>(system.wFlag);
  bytes[kKey6Flag] = static_cast<uint8_t>(system.key6Flag);
  bytes[kWinFlag] = static_cast<uint8_t>(system.winFlag);
  // A report rate of 2 goes out as 2, and one of 7 goes out as 0.
  bytes[kPollingRate] =
      static_cast<uint8_t>(system.pollingRate <= kHighestPollingRate ? system.pollingRate : 0);
  bytes[kCustomGroup] = light.customGroup;
  return bytes;
}

KeyboardBlock DecodeKeyboardBlock(std::span<const uint8_t, kKeyboardBlockSize> read, uint8_t activeProfile,
                                  std::span<const uint8_t> codes) {
  KeyboardBlock copy{};
  std::copy(read.begin(), read.end(), copy.begin());
  copy[kProfile] = activeProfile;
  // The code read serves both as the key and as the fallback, so a code no index has stays as
  // read.
  copy[kMode] = PadModeIndex(codes, read[kMode], read[kMode]);
  copy[kCleared] = 0;
  return copy;
}

profiles::LightInfoRecord KeyboardLightOf(const KeyboardBlock& copy, profiles::LightInfoRecord base) {
  // Byte 1 here is already an index, since DecodeKeyboardBlock translated it; ModeAfterRead weighs
  // it against the record's current mode.
  base.mode = ModeAfterRead(base.mode, copy[kMode], kHighestKeyboardModeIndex, kKeyboardRecordedModeIndex);
  base.brightness = copy[kBrightness];
  // Speed is flipped back from the keyboard's form, undoing what was sent.
  base.speed = FlipPadSpeed(copy[kSpeed]);
  base.direction = copy[kDirection];
  base.multiColor = copy[kColourful];
  base.red = copy[kRed];
  base.green = copy[kGreen];
  base.blue = copy[kBlue];
  base.zzccLedMode = copy[kLedMode];
  return base;
}

profiles::KeyboardSystemRecord KeyboardFlagsOf(const KeyboardBlock& copy,
                                               profiles::KeyboardSystemRecord base) {
  base.key6Flag = copy[kKey6Flag];
  base.wFlag = copy[kWFlag];
  base.winFlag = copy[kWinFlag];
  return base;
}

}  // namespace tavlin::devices
