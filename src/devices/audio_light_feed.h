#pragma once

// The audio-reactive lighting's end in the program: spectrum frames and band values from the capture
// companion become the levels the keyboards' sound modes and the mouse are fed. Frames stop while nothing
// plays; half a second after the last one the queued frames are dropped, so that old sound never mixes
// with new.
//
// UI thread only.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "lighting/spectrum_frames.h"

namespace tavlin::devices {

class DeviceManager;
class UsbDeviceDriver;

// Who hears the sound: every keyboard device object, and the first mouse device object (null: none).
struct AudioListeners {
  std::vector<UsbDeviceDriver*> keyboards;
  UsbDeviceDriver* mouse = nullptr;
};

// The manager's keyboard and mouse device objects.
AudioListeners ListenersOf(DeviceManager& manager);

class AudioLightFeed {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuietAfter{500};

  // A spectrum frame; an empty one is ignored.
  void OnSpectrumFrame(std::span<const int32_t> values, const AudioListeners& listeners, Clock::time_point now);
  // Six band values for the first keyboard (a longer block is cut, a shorter one filled with 0, an
  // empty one ignored).
  void OnBands(std::span<const uint8_t> bands, const AudioListeners& listeners);
  // When frames were received and none for more than kQuietAfter, the queues are emptied. True when the
  // feed is still waiting for that moment (a later call is needed).
  bool EmptyQueuesWhenQuiet(Clock::time_point now);

  bool audioReceived() const { return received_; }
  const lighting::SpectrumFrameProcessor& processor() const { return processor_; }

 private:
  lighting::SpectrumFrameProcessor processor_;
  bool received_ = false;
  Clock::time_point lastFrame_{};
};

}  // namespace tavlin::devices
