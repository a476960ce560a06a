/*
 * Sends live light frames to a device: Stream builds a frame and hands it to Send, which skips a
 * frame the device already holds, times each exchange to give up on a slow link, and pauses after
 * a failure, all through state kept between calls.
 */
#include "devices/light_streamer.h"

#include <algorithm>

#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::devices {

namespace {
constexpr std::size_t kBytesPerLight = 3;
// The information block's byte that counts the product's key positions.
constexpr std::size_t kKeyPositionsByte = 5;
}  // namespace

std::size_t LightStreamer::FrameBytes(const hid::DeviceInfoBlock& info, std::size_t lightCount) {
  // Example: 20 key positions and 24 lights give max(60, 72) = 72 bytes, unless one report holds
  // fewer.
  const std::size_t keyBytes = info[kKeyPositionsByte] * kBytesPerLight;
  return std::min<std::size_t>(std::max(keyBytes, lightCount * kBytesPerLight),
                               hid::DeviceConnection::kMaxDataSize);
}

std::vector<uint8_t> LightStreamer::BuildFrame(const lighting::LightEntries& lights, std::size_t frameBytes) {
  std::vector<uint8_t> frame(frameBytes, 0);
  // Lights past what the frame holds are dropped, and a frame longer than the lights keeps zero
  // bytes at its end.
  const std::size_t count = std::min(lights.size(), frameBytes / kBytesPerLight);
  for (std::size_t i = 0; i < count; ++i) {
    const lighting::LightEntry light = lights.Get(i);
    frame[kBytesPerLight * i] = lighting::ScaleBrightness(light.red, light.brightness);
    frame[kBytesPerLight * i + 1] = lighting::ScaleBrightness(light.green, light.brightness);
    frame[kBytesPerLight * i + 2] = lighting::ScaleBrightness(light.blue, light.brightness);
  }
  return frame;
}

int LightStreamer::Stream(hid::DeviceConnection& connection, const lighting::LightEntries& lights,
                          std::size_t frameBytes) {
  if (gaveUp_ || Clock::now() < resumeAt_ || frameBytes == 0) return kStatusNotExchanged;
  return Send(connection, BuildFrame(lights, frameBytes));
}

void LightStreamer::SetGivenUp(bool givenUp) {
  gaveUp_ = givenUp;
  slowSends_ = 0;
  if (givenUp) ForgetSent();
}

int LightStreamer::Send(hid::DeviceConnection& connection, std::span<const uint8_t> frame) {
  const Clock::time_point start = Clock::now();
  if (gaveUp_ || start < resumeAt_ || frame.empty()) return kStatusNotExchanged;
  // Checked before the send, so a repeated frame costs no exchange and leaves the slow-send count
  // alone.
  if (std::ranges::equal(frame, sent_)) return kStatusSuccess;
  const int status = hid::StreamLights(connection, frame);
  const Clock::time_point end = Clock::now();
  if (end - start > kSlowSend) {
    // Only slow sends in a row count; a quick send resets the tally.
    gaveUp_ = ++slowSends_ >= kSlowSendsToGiveUp;
  } else {
    slowSends_ = 0;
  }
  if (status == kStatusSuccess) {
    sent_.assign(frame.begin(), frame.end());
  } else {
    resumeAt_ = end + kPauseAfterFailure;
    ForgetSent();
  }
  return status;
}

}  // namespace tavlin::devices
