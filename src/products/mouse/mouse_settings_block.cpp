/*
 * Converts a profile's mouse settings into the bytes of the mouse's per-profile settings block,
 * and converts a block read from the mouse back into host values. EncodeMouseBlock starts from a
 * zeroed 66-byte array and places the light head, report stage, current stage, up to five
 * nine-byte DPI stage records, the write arguments and the first selected correction entry at the
 * offsets in mouse_byte. DecodeMouseBlock keeps a 71-byte read as the host's copy, rewriting its
 * profile, mode and cleared bytes. LightSettingsOf then takes the light fields from that copy.
 * Mode indexes go out through MouseModeCode and come back through PadModeIndex, so both directions
 * use the same code table.
 */
#include "products/mouse/mouse_settings_block.h"

#include <algorithm>

#include "devices/light_block_head.h"
#include "devices/light_mode_codes.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {

namespace {

// The highest address the protocol's 16-bit offsets can name; MouseBlockOffset refuses a block
// whose last read byte would lie past it.
constexpr int kHighestOffset = 0xFFFF;

// Clamps to 0..65535 and stores the value little-endian, so a negative size goes as 0 and 70000
// goes as 0xFFFF; for example 1920 (0x0780) gives the bytes 0x80 then 0x07.
void PutU16(MouseWrittenBytes& bytes, std::size_t at, int value) {
  const auto v = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
  bytes[at] = static_cast<uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Nine bytes per stage, matching kMouseStageRecordSize, so five stages from byte 14 fill bytes 14
// to 58 and end just before kFlag at 59.
void PutStage(MouseWrittenBytes& bytes, std::size_t at, const profiles::DpiStageRecord& stage) {
  bytes[at] = stage.enabled;
  bytes[at + 1] = stage.separateXY;
  PutU16(bytes, at + 2, stage.dpiX);
  PutU16(bytes, at + 4, stage.dpiY);
  bytes[at + 6] = stage.red;
  bytes[at + 7] = stage.green;
  bytes[at + 8] = stage.blue;
}

// The first correction entry the user selected, if any.
const profiles::CorrectionEntry* SelectedCorrection(const std::vector<profiles::CorrectionEntry>& entries) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [](const profiles::CorrectionEntry& entry) { return entry.select != 0; });
  // The pointer points into the caller's vector and is only good while that vector is unchanged.
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

std::optional<uint32_t> MouseBlockOffset(int page) {
  if (page < 0) return std::nullopt;
  // Computed in long long so that a large page number cannot overflow int before the range check.
  const long long offset = static_cast<long long>(page) * kMouseBlockStride;
  // Page 511 gives offset 65408, and 65408 + 71 - 1 = 65478 fits, so it is accepted; page 512
  // gives 65536 and is refused.
  if (offset + static_cast<long long>(kMouseBlockRead) - 1 > kHighestOffset) return std::nullopt;
  return static_cast<uint32_t>(offset);
}

uint8_t MouseModeCode(std::span<const uint8_t> codes, uint8_t modeIndex) {
  // Reuses the pad's code lookup after SentModeIndex has mapped the index using the mouse's own
  // limits.
  return PadModeCode(codes, SentModeIndex(modeIndex, kHighestMouseModeIndex, kMouseRecordedModeIndex));
}

MouseWrittenBytes EncodeMouseBlock(const MouseSettings& settings, std::span<const uint8_t> codes,
                                   const MouseWriteArgs& args) {
  using namespace mouse_byte;
  // Value-initialised, so every byte that no step below writes goes to the mouse as zero.
  MouseWrittenBytes bytes{};
  bytes[kProfile] = args.value;
  PutLightHead(bytes, settings.light, MouseModeCode(codes, settings.light.mode));
  // The comparison is unsigned, so any stored value above 4 is sent as 0.
  bytes[kReportStage] =
      settings.reportStage <= kHighestReportStage ? static_cast<uint8_t>(settings.reportStage) : 0;
  const bool stageInRange =
      settings.currentStage >= 0 && settings.currentStage < static_cast<int>(kMouseBlockStages);
  bytes[kCurrentStage] = stageInRange ? static_cast<uint8_t>(settings.currentStage) : 0;
  // Stages past the fifth are dropped; with fewer than five, the remaining records stay zero.
  const std::size_t stages = std::min(settings.stages.size(), kMouseBlockStages);
  for (std::size_t i = 0; i < stages; ++i)
    PutStage(bytes, kFirstStage + kMouseStageRecordSize * i, settings.stages[i]);
  bytes[kFlag] = args.flag;
  PutU16(bytes, kScreenWidth, args.screenWidth);
  PutU16(bytes, kScreenHeight, args.screenHeight);
  // When no correction entry is selected, both correction bytes stay zero.
  if (const profiles::CorrectionEntry* correction = SelectedCorrection(settings.corrections)) {
    bytes[kCorrectMinSq] = correction->minSquare;
    bytes[kCorrectPixThresh] = correction->pixThreshold;
  }
  return bytes;
}

MouseBlock DecodeMouseBlock(std::span<const uint8_t, kMouseBlockRead> read, uint8_t activeProfile,
                            std::span<const uint8_t> codes) {
  using namespace mouse_byte;
  MouseBlock copy{};
  // All 71 bytes are kept, including the five that lie past the written part.
  std::copy(read.begin(), read.end(), copy.begin());
  copy[kProfile] = activeProfile;
  // The raw byte is also passed as the fallback, so a code that matches no index is kept as it was
  // read.
  copy[kMode] = PadModeIndex(codes, read[kMode], read[kMode]);
  copy[kCleared] = 0;
  return copy;
}

profiles::LightInfoRecord LightSettingsOf(const MouseBlock& copy, profiles::LightInfoRecord base) {
  using namespace mouse_byte;
  // By now the block's mode byte is already an index, because DecodeMouseBlock translated it;
  // ModeAfterRead also receives the previous mode and the mouse's limits.
  base.mode = ModeAfterRead(base.mode, copy[kMode], kHighestMouseModeIndex, kMouseRecordedModeIndex);
  base.brightness = copy[kBrightness];
  // The speed byte goes through FlipPadSpeed, the same step the pad uses.
  base.speed = FlipPadSpeed(copy[kSpeed]);
  base.multiColor = copy[kColourful];
  base.red = copy[kRed];
  base.green = copy[kGreen];
  base.blue = copy[kBlue];
  return base;
}

}  // namespace tavlin::devices
