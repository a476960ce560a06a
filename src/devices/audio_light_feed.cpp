/*
 * Adapts the capture companion's input for the lighting devices. ListenersOf picks the device
 * objects. Spectrum frames go through the processor to the keyboards and the mouse, and band
 * values go to the first keyboard. EmptyQueuesWhenQuiet is polled to flush the processor once
 * frames stop. received_ and lastFrame_ link the frame path to that check.
 */
#include "devices/audio_light_feed.h"

#include <algorithm>
#include <array>

#include "devices/device_driver.h"
#include "devices/device_manager.h"

namespace tavlin::devices {

AudioListeners ListenersOf(DeviceManager& manager) {
  AudioListeners listeners;
  // At most one keyboard is listed: the one PositionOf returns.
  if (const std::optional<size_t> keyboard = manager.PositionOf(DeviceFamily::Keyboard))
    listeners.keyboards.push_back(&manager.Driver(*keyboard));
  if (const std::optional<size_t> mouse = manager.PositionOf(DeviceFamily::Mouse)) listeners.mouse = &manager.Driver(*mouse);
  return listeners;
}

void AudioLightFeed::OnSpectrumFrame(std::span<const int32_t> values, const AudioListeners& listeners,
                                     Clock::time_point now) {
  if (values.empty()) return;
  received_ = true;
  // The time is stamped before the processor decides, so frames that yield no output still keep
  // the feed from counting as quiet.
  lastFrame_ = now;
  const std::optional<lighting::AudioLevelFeed> due = processor_.OnFrame(values);
  if (!due) return;
  // A product listed twice is still fed once.
  std::vector<UsbDeviceDriver*> fed;
  for (UsbDeviceDriver* keyboard : listeners.keyboards) {
    if (!keyboard || std::find(fed.begin(), fed.end(), keyboard) != fed.end()) continue;
    fed.push_back(keyboard);
    keyboard->FeedAudioLevels(due->keyboard);
  }
  if (listeners.mouse) listeners.mouse->FeedAudioLevels(due->mouse);
}

void AudioLightFeed::OnBands(std::span<const uint8_t> bands, const AudioListeners& listeners) {
  if (bands.empty() || listeners.keyboards.empty() || !listeners.keyboards.front()) return;
  constexpr std::size_t kBands = 6;
  std::array<uint8_t, kBands> fed{};
  std::copy_n(bands.begin(), std::min(bands.size(), kBands), fed.begin());
  // A short block leaves the rest 0 (not what an earlier block held).
  listeners.keyboards.front()->FeedAudioBands(fed);
}

bool AudioLightFeed::EmptyQueuesWhenQuiet(Clock::time_point now) {
  if (!received_) return false;
  // E.g. last frame at 1000 ms: a call at 1500 ms returns true; at 1501 ms the queues are emptied
  // and false is returned until a new frame arrives.
  if (now - lastFrame_ <= kQuietAfter) return true;
  processor_.EmptyQueues();
  received_ = false;
  return false;
}

}  // namespace tavlin::devices
