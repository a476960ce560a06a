#pragma once

// The companion's PipeWire capture: an input stream on the default output's monitor (stream.capture.sink),
// 48 kHz stereo float, a quantum of 1024 samples. The stream is passive: it never keeps the output running
// on its own, so while nothing plays the graph idles and the stream is not woken at all.

#include <pipewire/pipewire.h>

#include <cstddef>
#include <functional>
#include <span>

namespace tavlin::recorder {

class CaptureStream {
 public:
  using SampleHandler = std::function<void(std::span<const float> interleaved, std::size_t channels)>;

  CaptureStream(pw_loop* loop, SampleHandler onSamples);
  ~CaptureStream();
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;

  // False when PipeWire refused the stream.
  bool Connect();
  void Disconnect();
  bool connected() const { return stream_ != nullptr; }

 private:
  static void OnProcess(void* self);
  static void OnParamChanged(void* self, uint32_t id, const spa_pod* param);

  pw_loop* loop_;
  SampleHandler onSamples_;
  pw_stream* stream_ = nullptr;
  spa_hook listener_{};
  pw_stream_events events_{};
  std::size_t channels_ = 2;
};

}  // namespace tavlin::recorder
