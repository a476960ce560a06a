#pragma once

// The companion's PipeWire capture: an input stream on the default output's monitor (stream.capture.sink),
// 48 kHz stereo float, a quantum of 1024 samples. The stream is passive: it never keeps the output running
// on its own, so while nothing plays the graph idles and the stream is not woken at all.
//
// While capture is wanted the stream outlives the server: when PipeWire goes away (restarted with the
// session, or not up yet) the stream is made again after a pause that doubles from 1 s up to 30 s, so a
// server that stays away costs a wake-up now and then and nothing more.

#include <pipewire/pipewire.h>

#include <chrono>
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

  // Capture is wanted from now on. False when PipeWire refused the stream (it is tried again later).
  bool Connect();
  // Capture is no longer wanted.
  void Disconnect();
  bool connected() const { return stream_ != nullptr; }

 private:
  bool MakeStream();
  void DestroyStream();
  void RetryLater();
  static void OnProcess(void* self);
  static void OnParamChanged(void* self, uint32_t id, const spa_pod* param);
  static void OnStateChanged(void* self, pw_stream_state old, pw_stream_state state, const char* error);
  static void OnRetry(void* self, uint64_t expirations);

  pw_loop* loop_;
  SampleHandler onSamples_;
  pw_stream* stream_ = nullptr;
  pw_stream_events events_{};
  spa_source* retry_ = nullptr;
  std::chrono::milliseconds retryDelay_;
  bool wanted_ = false;
  bool retryPending_ = false;
  bool destroying_ = false;
  std::size_t channels_ = 2;
};

}  // namespace tavlin::recorder
