// The keyboard's lights: the custom per-key colour groups, the light preview for the page's picture and
// the streaming of the two host-driven modes. A pass steps the mode once (its threshold in 2 ms counts
// sets when the next is due; a recorded effect passes every 2 ms); the thread runs the passes a frame at
// a time, and sleeps until woken while the lights are still, the keyboard is away, or nobody looks and
// nothing is streamed.
#include <algorithm>
#include <array>

#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "lighting/light_clock.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_light_table.h"

namespace tavlin::devices {

namespace {

// While the lighting synchronisation drives the keyboard its preview rests, looking again this often.
constexpr std::chrono::milliseconds kSyncedRecheck{100};
constexpr std::size_t kKeyPositionsByte = 5;
constexpr std::size_t kBytesPerLight = 3;

using Thresholds = std::array<uint8_t, 5>;  // by speed 0-4, in 2 ms passes

struct ModeThresholds {
  uint8_t firstMode;
  uint8_t lastMode;
  Thresholds bySpeed;
};

// How many 2 ms passes each mode waits between steps; the first row that covers a mode counts.
constexpr std::array<ModeThresholds, 8> kThresholds = {{
    {1, 1, {4, 4, 3, 2, 1}},
    {2, 2, {4, 3, 2, 1, 0}},
    {3, 5, {5, 4, 3, 2, 1}},
    {26, 26, {5, 4, 3, 2, 1}},
    {16, 16, {10, 9, 8, 5, 2}},
    {10, 11, {20, 18, 14, 12, 8}},
    {29, 29, {2, 2, 2, 2, 2}},
    {30, 30, {2, 0, 0, 0, 0}},
}};
constexpr Thresholds kOtherThresholds = {20, 12, 8, 5, 2};

uint8_t ThresholdOf(uint8_t mode, uint8_t speed) {
  const std::size_t at = std::min<std::size_t>(speed, kOtherThresholds.size() - 1);
  for (const ModeThresholds& row : kThresholds)
    if (mode >= row.firstMode && mode <= row.lastMode) return row.bySpeed[at];
  return kOtherThresholds[at];
}

}  // namespace

// ---- custom groups ---------------------------------------------------------------------------------

std::vector<lighting::LightEntry> KeyboardDriver::CustomColours() const {
  std::lock_guard lock(customMutex_);
  std::vector<lighting::LightEntry> colours = customColours_;
  colours.resize(lightCount());
  return colours;
}

void KeyboardDriver::SetCustomColours(const std::vector<lighting::LightEntry>& colours) {
  {
    std::lock_guard lock(customMutex_);
    customColours_ = colours;
  }
  std::vector<profiles::KeyColour> stored;
  for (const lighting::LightEntry& c : colours) stored.push_back({c.red, c.green, c.blue, c.brightness});
  keyboardProfile().SetKeyColours(LightSettings().customGroup, stored);
  preview_.Wake();
}

int KeyboardDriver::LoadCustomGroup() {
  profiles::CKeyboardProfiledata& data = keyboardProfile();
  const int group = LightSettings().customGroup;
  std::vector<lighting::LightEntry> colours;
  for (const profiles::KeyColour& c : data.GetKeyColours(group, static_cast<int>(lightCount())))
    colours.emplace_back(c.red, c.green, c.blue, c.alpha);
  {
    std::lock_guard lock(customMutex_);
    customColours_ = std::move(colours);
  }
  preview_.Wake();
  return WriteCustomLightTable();
}

std::size_t KeyboardDriver::LightTableBytes() const {
  return std::min<std::size_t>(deviceInfo()[kKeyPositionsByte] * kBytesPerLight,
                               hid::DeviceConnection::kMaxDataSize);
}

int KeyboardDriver::WriteCustomLightTable() {
  if (!connected()) return kStatusNotExchanged;
  if (keyTable().empty()) ReadKeyLayout();
  const std::vector<lighting::LightEntry> colours = CustomColours();
  lighting::LightEntries lights(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) lights.Set(i, colours[i]);
  const std::vector<uint8_t> table =
      BuildKeyLightTable(lights, keyLightMapBytes_, LightTableBytes(), kCustomLightLimit);
  const int group = LightSettings().customGroup;
  if (table.empty() || group > kHighestCustomGroup) return kStatusNotExchanged;
  // Through the receiver the keyboard is asked first, as before every write.
  if (viaReceiver() && !hid::QueryWirelessOnline(connection())) return kStatusNotExchanged;
  // A failed write is not retried here (the UI thread never waits): the next edit or group load sends it.
  return hid::WriteLightTable(connection(), table, static_cast<uint32_t>(group), kLightTableSlotSize);
}

// ---- preview (preview thread) ----------------------------------------------------------------------

bool KeyboardDriver::PlaysRecordedEffect(uint8_t mode) {
  constexpr uint8_t kRecordedMode = 0;
  constexpr uint8_t kReservedMode = 19;
  return mode == kRecordedMode || mode == kReservedMode || mode > kHighestKeyboardModeIndex;
}

std::optional<lighting::LightPreviewThread::Clock::duration> KeyboardDriver::PreviewPass() {
  // InitialSync restarts the preview when the keyboard is back.
  if (!connected()) return std::nullopt;
  if (hostDrivenLighting()) return kSyncedRecheck;
  const profiles::LightInfoRecord settings = LightSettings();
  if (settings.mode != previewMode_) {
    previewMode_ = settings.mode;
    if (options_.lightEffects) options_.lightEffects->ModeChanged(settings.mode, lightState());
  }
  if (!effectiveFocus() && !WantsLightTick()) return std::nullopt;
  if (PlaysRecordedEffect(settings.mode)) {
    recordedEffect_.PlayRecordedEffect(lightState(), settings.speed, lighting::LightNowMs());
    return kPreviewPass;
  }
  if (!RunModeStep(settings)) return std::nullopt;
  return kPreviewPass * std::max<uint8_t>(1, ThresholdOf(settings.mode, settings.speed));
}

bool KeyboardDriver::RunModeStep(const profiles::LightInfoRecord& settings) {
  switch (settings.mode) {
    case kModeSpectrum:
      StepSpectrum();
      return true;
    case kModeBreathing:
      StepBreathingCycle();
      return true;
    case kModeStatic:
      StepStatic();
      return false;
    case kModeBlinking:
      StepBlinkCycle();
      return true;
    case kModeBreathingFourColours:
      StepBreathingFourColours();
      return true;
    case kModeBlinkingFourColours:
      StepBlinkFourColours();
      return true;
    case kModeOff:
      LightsOff();
      return false;
    case kModeCustom: {
      const std::vector<lighting::LightEntry> colours = CustomColours();
      for (std::size_t i = 0; i < colours.size(); ++i) lightState().entries.Set(i, colours[i]);
      return false;
    }
    default:
      return options_.lightEffects && options_.lightEffects->Step(settings, AudioLightSettings(), lightState());
  }
}

void KeyboardDriver::SetEffectiveFocus(bool on) {
  ReceiverProductDriver::SetEffectiveFocus(on);
  if (on) preview_.Wake();
  FollowKeyPresses();
}

// ---- streaming ----------------------------------------------------------------------------------------

bool KeyboardDriver::IsWirelessOnline() {
  const bool online = ReceiverProductDriver::IsWirelessOnline();
  // Only the receiver's streaming follows the answer; over the cable the question is never asked.
  if (viaReceiver()) receiverStreamer_.SetGivenUp(!online);
  return online;
}

bool KeyboardDriver::WantsLightTick() const {
  const uint8_t mode = LightSettings().mode;
  // While synchronised the host computes the colours, so they are streamed like the audio modes.
  return lightControl() && connected() && (mode == kModeAudioLevels || mode == kModeAudioBands || hostDrivenLighting());
}

void KeyboardDriver::FeedAudioLevels(std::span<const int32_t> levels) {
  if (options_.lightEffects) options_.lightEffects->FeedAudioLevels(levels);
}

void KeyboardDriver::FeedAudioBands(std::span<const uint8_t> bands) {
  if (options_.lightEffects) options_.lightEffects->FeedAudioBands(bands);
}

bool KeyboardDriver::streamingGivenUp(EventLink link) const {
  return (link == EventLink::Receiver ? receiverStreamer_ : cableStreamer_).gaveUp();
}

void KeyboardDriver::TickLights() {
  if (!WantsLightTick()) return;
  // Each link gives up on its own: a slow receiver does not stop streaming over the cable.
  LightStreamer& streamer = viaReceiver() ? receiverStreamer_ : cableStreamer_;
  streamer.Send(connection(), BuildKeyLightTable(lightState().entries, keyLightMapBytes_, LightTableBytes()));
}

}  // namespace tavlin::devices
