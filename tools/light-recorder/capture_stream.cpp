/*
 * Captures what the output plays through a PipeWire input stream and hands each filled buffer to
 * the sample handler as interleaved floats, together with the channel count last negotiated.
 * Connect marks capture as wanted and makes the stream. A failed attempt, or a later error or
 * unconnected state, arms a one-shot retry timer, and OnRetry then tears the old stream down and
 * makes a new one. Disconnect clears the wish, disarms the timer and resets the pause to its first
 * value. The destroying_ flag masks the state change that pw_stream_destroy reports, so a
 * deliberate teardown never schedules a retry.
 */
#include "capture_stream.h"

#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <array>

namespace tavlin::recorder {
namespace {

constexpr uint32_t kChannels = 2;
constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{30000};

}  // namespace

// The retry timer is made once and afterwards only armed or disarmed; if it cannot be made, retry_
// stays null and RetryLater does nothing.
CaptureStream::CaptureStream(pw_loop* loop, SampleHandler onSamples)
    : loop_(loop), onSamples_(std::move(onSamples)), retryDelay_(kFirstRetry) {
  events_.version = PW_VERSION_STREAM_EVENTS;
  events_.process = &CaptureStream::OnProcess;
  events_.param_changed = &CaptureStream::OnParamChanged;
  events_.state_changed = &CaptureStream::OnStateChanged;
  retry_ = pw_loop_add_timer(loop_, &CaptureStream::OnRetry, this);
}

CaptureStream::~CaptureStream() {
  Disconnect();
  if (retry_) pw_loop_destroy_source(loop_, retry_);
}

bool CaptureStream::Connect() {
  wanted_ = true;
  // A second Connect while a stream exists only renews the wish to capture.
  if (stream_) return true;
  if (MakeStream()) return true;
  // Returning false does not give up: the armed timer tries again.
  RetryLater();
  return false;
}

void CaptureStream::Disconnect() {
  wanted_ = false;
  retryPending_ = false;
  retryDelay_ = kFirstRetry;
  if (retry_) {
    // An all-zero relative time disarms the timer, so a pending retry never fires after
    // Disconnect.
    timespec never{};
    pw_loop_update_timer(loop_, retry_, &never, nullptr, false);
  }
  DestroyStream();
}

bool CaptureStream::MakeStream() {
  pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture",
                                           PW_KEY_MEDIA_ROLE, "Music", PW_KEY_STREAM_CAPTURE_SINK, "true",
                                           PW_KEY_NODE_NAME, "tavlin-light-recorder", PW_KEY_NODE_LATENCY,
                                           "1024/48000", PW_KEY_NODE_PASSIVE, "true", nullptr);
  stream_ = pw_stream_new_simple(loop_, "tavlin-light-recorder", props, &events_, this);
  if (!stream_) return false;
  // The builder writes the format into this stack buffer, which must stay alive until
  // pw_stream_connect has read the parameters.
  std::array<uint8_t, 1024> buffer{};
  spa_pod_builder builder{};
  spa_pod_builder_init(&builder, buffer.data(), static_cast<uint32_t>(buffer.size()));
  spa_audio_info_raw info{};
  info.format = SPA_AUDIO_FORMAT_F32;
  info.rate = 48000;
  info.channels = kChannels;
  info.position[0] = SPA_AUDIO_CHANNEL_FL;
  info.position[1] = SPA_AUDIO_CHANNEL_FR;
  // Only F32 at 48 kHz on FL/FR is offered; the format the server settles on arrives later in
  // OnParamChanged.
  std::array<const spa_pod*, 1> params{spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
  const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
  if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, flags, params.data(),
                        static_cast<uint32_t>(params.size())) < 0) {
    // Clearing stream_ here lets the caller's RetryLater take over.
    DestroyStream();
    return false;
  }
  return true;
}

void CaptureStream::DestroyStream() {
  if (!stream_) return;
  // Destroying reports the stream unconnected: that is no loss of the server.
  destroying_ = true;
  pw_stream_destroy(stream_);
  destroying_ = false;
  stream_ = nullptr;
}

void CaptureStream::RetryLater() {
  // There is at most one pending retry, and none once capture is no longer wanted.
  if (!retry_ || !wanted_ || retryPending_) return;
  retryPending_ = true;
  // The delay is split for the timespec: 1500 ms gives 1 s and 500000000 ns.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(retryDelay_);
  timespec value{static_cast<time_t>(seconds.count()),
                 static_cast<long>(std::chrono::nanoseconds(retryDelay_ - seconds).count())};
  pw_loop_update_timer(loop_, retry_, &value, nullptr, false);
  // The pause grows only after arming, so successive retries wait 1, 2, 4, 8, 16, then 30 s (32 s
  // is capped).
  retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void CaptureStream::OnRetry(void* self, uint64_t /*expirations*/) {
  auto& stream = *static_cast<CaptureStream*>(self);
  // The flag is cleared first so that RetryLater below can arm the timer again.
  stream.retryPending_ = false;
  if (!stream.wanted_) return;
  stream.DestroyStream();
  if (!stream.MakeStream()) stream.RetryLater();
}

void CaptureStream::OnStateChanged(void* self, pw_stream_state /*old*/, pw_stream_state state,
                                   const char* /*error*/) {
  auto& stream = *static_cast<CaptureStream*>(self);
  if (stream.destroying_) return;
  // Once the stream reaches paused or streaming, the backoff restarts at 1 s for the next loss.
  if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) stream.retryDelay_ = kFirstRetry;
  // The server went away (or refused the link): the stream cannot be destroyed from its own callback,
  // so the retry timer does it.
  if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) stream.RetryLater();
}

void CaptureStream::OnParamChanged(void* self, uint32_t id, const spa_pod* param) {
  auto& stream = *static_cast<CaptureStream*>(self);
  // A null param leaves the last known channel count in place.
  if (param == nullptr || id != SPA_PARAM_Format) return;
  spa_audio_info_raw info{};
  if (spa_format_audio_raw_parse(param, &info) >= 0 && info.channels > 0) stream.channels_ = info.channels;
}

void CaptureStream::OnProcess(void* self) {
  auto& stream = *static_cast<CaptureStream*>(self);
  pw_buffer* buffer = pw_stream_dequeue_buffer(stream.stream_);
  if (!buffer) return;
  const spa_data& data = buffer->buffer->datas[0];
  if (data.data && data.chunk) {
    // Offset and size are clamped to the mapped area: with maxsize 8192, offset 8000 and size
    // 1024, size becomes 192, which is 48 floats.
    const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
    const uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
    const auto* samples = reinterpret_cast<const float*>(static_cast<const uint8_t*>(data.data) + offset);
    // The handler runs before the buffer is queued back, so the span is valid only during the
    // call.
    stream.onSamples_(std::span<const float>(samples, size / sizeof(float)), stream.channels_);
  }
  // The buffer goes back to the stream even when it carried no data.
  pw_stream_queue_buffer(stream.stream_, buffer);
}

}  // namespace tavlin::recorder
