#include "capture_stream.h"

#include <spa/param/audio/format-utils.h>

#include <array>

namespace tavlin::recorder {
namespace {

constexpr uint32_t kChannels = 2;

}  // namespace

CaptureStream::CaptureStream(pw_loop* loop, SampleHandler onSamples) : loop_(loop), onSamples_(std::move(onSamples)) {
  events_.version = PW_VERSION_STREAM_EVENTS;
  events_.process = &CaptureStream::OnProcess;
  events_.param_changed = &CaptureStream::OnParamChanged;
}

CaptureStream::~CaptureStream() { Disconnect(); }

bool CaptureStream::Connect() {
  if (stream_) return true;
  pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture",
                                           PW_KEY_MEDIA_ROLE, "Music", PW_KEY_STREAM_CAPTURE_SINK, "true",
                                           PW_KEY_NODE_NAME, "tavlin-light-recorder", PW_KEY_NODE_LATENCY,
                                           "1024/48000", PW_KEY_NODE_PASSIVE, "true", nullptr);
  stream_ = pw_stream_new_simple(loop_, "tavlin-light-recorder", props, &events_, this);
  if (!stream_) return false;
  std::array<uint8_t, 1024> buffer{};
  spa_pod_builder builder{};
  spa_pod_builder_init(&builder, buffer.data(), static_cast<uint32_t>(buffer.size()));
  spa_audio_info_raw info{};
  info.format = SPA_AUDIO_FORMAT_F32;
  info.rate = 48000;
  info.channels = kChannels;
  info.position[0] = SPA_AUDIO_CHANNEL_FL;
  info.position[1] = SPA_AUDIO_CHANNEL_FR;
  std::array<const spa_pod*, 1> params{spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
  const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
  if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, flags, params.data(),
                        static_cast<uint32_t>(params.size())) < 0) {
    Disconnect();
    return false;
  }
  return true;
}

void CaptureStream::Disconnect() {
  if (!stream_) return;
  pw_stream_destroy(stream_);
  stream_ = nullptr;
}

void CaptureStream::OnParamChanged(void* self, uint32_t id, const spa_pod* param) {
  auto& stream = *static_cast<CaptureStream*>(self);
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
    const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
    const uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
    const auto* samples = reinterpret_cast<const float*>(static_cast<const uint8_t*>(data.data) + offset);
    stream.onSamples_(std::span<const float>(samples, size / sizeof(float)), stream.channels_);
  }
  pw_stream_queue_buffer(stream.stream_, buffer);
}

}  // namespace tavlin::recorder
