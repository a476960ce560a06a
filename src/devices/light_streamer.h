// Streams a device's live light colours while the host drives its lighting: one frame per light tick,
// three bytes per light (each channel scaled by the light's brightness), sent with StreamLights. A link
// too slow for it is given up: two sends in a row over 500 ms stop streaming on that connection for
// good. After a failed send the next frames wait 200 ms, so a failing device is not hammered (the tick
// itself never waits: it runs on the UI thread). A frame equal to the last one the device took is not
// sent again (a still effect, lights off): the device holds it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hid/device_connection.h"
#include "hid/generic_commands.h"
#include "lighting/light_entries.h"

namespace tavlin::devices {

class LightStreamer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kSlowSend{500};
  static constexpr int kSlowSendsToGiveUp = 2;
  static constexpr std::chrono::milliseconds kPauseAfterFailure{200};

  // How long a product's frame is: three bytes for each key position its information block counts, or
  // for each of its lights when they are more, within one report.
  static std::size_t FrameBytes(const hid::DeviceInfoBlock& info, std::size_t lightCount);
  // The frame of `frameBytes` bytes: lights in index order, the rest zero.
  static std::vector<uint8_t> BuildFrame(const lighting::LightEntries& lights, std::size_t frameBytes);

  // Sends one frame unless streaming was given up or is pausing after a failure. The send's status;
  // 0 when nothing was sent, success without a send when the device holds this frame already.
  int Stream(hid::DeviceConnection& connection, const lighting::LightEntries& lights, std::size_t frameBytes);
  // The same with a frame built by the caller.
  int Send(hid::DeviceConnection& connection, std::span<const uint8_t> frame);
  // A wireless link that answers again is worth another try; one out of reach is given up at once.
  void SetGivenUp(bool givenUp);
  // The next frame goes out even if it equals the last: the device may have lost it (it came back).
  void ForgetSent() { sent_.clear(); }

  bool gaveUp() const { return gaveUp_; }

 private:
  int slowSends_ = 0;
  bool gaveUp_ = false;
  Clock::time_point resumeAt_{};
  std::vector<uint8_t> sent_;  // the last frame the device took
};

}  // namespace tavlin::devices
