/*
 * Drives a PipeWire graph for audio tests. A playback stream emits a stereo sine, and a capture
 * stream measures what arrives. Graph holds every PipeWire handle on one thread loop, and its
 * registry callbacks keep the node and port names that Link uses to wire named ports together. The
 * constructor connects both streams under the loop lock and records any setup failure in failure_.
 * The real-time process callbacks call Fill and Measure. LevelDb and ArmCrossing with
 * WaitForCrossing set up meter_ under its mutex, then wait up to kWait for Measure to signal done.
 */
#include "audio_probe.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace tavlin::audio::testing {

namespace {

// Both streams carry two interleaved float channels, front-left then front-right, so one frame is
// 8 bytes.
constexpr int kChannels = 2;
// This is the bound on every wait: finding ports in Link, reaching a steady level in LevelDb, and
// waiting for a crossing.
constexpr auto kWait = std::chrono::seconds(5);

struct PortInfo {
  uint32_t node;
  std::string name;
};

}  // namespace

struct AudioProbe::Graph {
  AudioProbe* owner = nullptr;
  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  pw_stream* tone = nullptr;
  pw_stream* meter = nullptr;
  spa_hook registryListener{}, toneListener{}, meterListener{};
  // Both maps are filled by registry callbacks on the loop thread. Link reads them only while
  // holding the loop lock.
  std::map<uint32_t, std::string> nodes;
  std::map<uint32_t, PortInfo> ports;
  // These are the link proxies made by Link. They are destroyed first in the destructor.
  std::vector<pw_proxy*> links;

  // Records each node's name and each port's owning node id and name. It then signals the loop so
  // that a Link waiting in a timed wait checks again. Globals without properties are skipped.
  static void OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props) {
    auto* self = static_cast<Graph*>(data);
    if (!props) return;
    if (std::string_view(type) == PW_TYPE_INTERFACE_Node) {
      if (const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME)) self->nodes[id] = name;
    } else if (std::string_view(type) == PW_TYPE_INTERFACE_Port) {
      const char* node = spa_dict_lookup(props, PW_KEY_NODE_ID);
      const char* name = spa_dict_lookup(props, PW_KEY_PORT_NAME);
      if (node && name) self->ports[id] = PortInfo{static_cast<uint32_t>(std::stoul(node)), name};
    }
    pw_thread_loop_signal(self->loop, false);
  }
  // A global id names a single object, so erasing it from both maps removes only that object.
  static void OnGlobalRemove(void* data, uint32_t id) {
    auto* self = static_cast<Graph*>(data);
    self->nodes.erase(id);
    self->ports.erase(id);
  }
  // Fills as many whole stereo frames as the buffer holds, capped by the requested count when that
  // is nonzero. For example, maxsize 8192 gives 1024 frames, and a request of 256 gives 256 frames
  // and a chunk of 2048 bytes.
  static void OnToneProcess(void* data) {
    auto* self = static_cast<Graph*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(self->tone);
    if (!buffer) return;
    spa_data& d = buffer->buffer->datas[0];
    if (!d.data) return;
    const uint32_t stride = sizeof(float) * kChannels;
    uint32_t frames = d.maxsize / stride;
    if (buffer->requested && buffer->requested < frames) frames = static_cast<uint32_t>(buffer->requested);
    self->owner->Fill(static_cast<float*>(d.data), static_cast<int>(frames));
    d.chunk->offset = 0;
    d.chunk->stride = static_cast<int32_t>(stride);
    d.chunk->size = frames * stride;
    pw_stream_queue_buffer(self->tone, buffer);
  }
  // Passes Measure the whole frames in the chunk, starting at the chunk offset wrapped by maxsize.
  // Empty chunks are skipped, but the buffer is still queued back.
  static void OnMeterProcess(void* data) {
    auto* self = static_cast<Graph*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(self->meter);
    if (!buffer) return;
    const spa_data& d = buffer->buffer->datas[0];
    if (d.data && d.chunk->size) {
      const auto* bytes = static_cast<const uint8_t*>(d.data) + d.chunk->offset % d.maxsize;
      self->owner->Measure(reinterpret_cast<const float*>(bytes),
                           static_cast<int>(d.chunk->size / (sizeof(float) * kChannels)));
    }
    pw_stream_queue_buffer(self->meter, buffer);
  }

  static pw_registry_events RegistryEvents() {
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = OnGlobal;
    events.global_remove = OnGlobalRemove;
    return events;
  }
  static pw_stream_events StreamEvents(void (*process)(void*)) {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.process = process;
    return events;
  }
  // The event tables live in static storage because a listener keeps a pointer to its table, so
  // the table must outlive the streams.
  inline static const pw_registry_events kRegistryEvents = RegistryEvents();
  inline static const pw_stream_events kToneEvents = StreamEvents(OnToneProcess);
  inline static const pw_stream_events kMeterEvents = StreamEvents(OnMeterProcess);

  // Offers only F32 stereo at kRate, and asks for mapped buffers and process callbacks on the
  // real-time thread. On a failed connect the new stream is destroyed and nullptr is returned.
  pw_stream* Connect(const char* name, pw_direction direction, const pw_stream_events* events, spa_hook* hook) {
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY,
                                             direction == PW_DIRECTION_OUTPUT ? "Playback" : "Capture",
                                             PW_KEY_NODE_NAME, name, "adapter.auto-port-config",
                                             "{ mode = dsp monitor = false position = preserve }", nullptr);
    pw_stream* stream = pw_stream_new(core, name, props);
    if (!stream) return nullptr;
    pw_stream_add_listener(stream, hook, events, this);
    // This stack buffer holds the single format pod, which is needed only until pw_stream_connect
    // returns.
    std::array<uint8_t, 1024> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), static_cast<uint32_t>(buffer.size()));
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.rate = kRate;
    info.channels = kChannels;
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    const auto flags =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (pw_stream_connect(stream, direction, PW_ID_ANY, flags, params, 1) < 0) {
      pw_stream_destroy(stream);
      return nullptr;
    }
    return stream;
  }

  // Scans every port and returns the first one whose owning node name and port name both match. It
  // returns nullopt while either has not been announced yet.
  std::optional<uint32_t> FindPort(const std::string& node, const std::string& port) const {
    for (const auto& [id, info] : ports) {
      const auto holder = nodes.find(info.node);
      if (holder != nodes.end() && holder->second == node && info.name == port) return id;
    }
    return std::nullopt;
  }
};

AudioProbe::AudioProbe() : graph_(std::make_unique<Graph>()) {
  pw_init(nullptr, nullptr);
  Graph& g = *graph_;
  g.owner = this;
  g.loop = pw_thread_loop_new("tavlin-test-probe", nullptr);
  g.context = pw_context_new(pw_thread_loop_get_loop(g.loop), nullptr, 0);
  // The loop runs its own thread from here, so later calls that create objects hold the loop lock.
  if (!g.context || pw_thread_loop_start(g.loop) < 0) {
    failure_ = "no PipeWire context";
    return;
  }
  pw_thread_loop_lock(g.loop);
  g.core = pw_context_connect(g.context, nullptr, 0);
  if (g.core) {
    g.registry = pw_core_get_registry(g.core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(g.registry, &g.registryListener, &Graph::kRegistryEvents, &g);
    g.tone = g.Connect(kToneNode, PW_DIRECTION_OUTPUT, &Graph::kToneEvents, &g.toneListener);
    g.meter = g.Connect(kMeterNode, PW_DIRECTION_INPUT, &Graph::kMeterEvents, &g.meterListener);
  }
  if (!g.core || !g.tone || !g.meter) failure_ = "the tone and meter streams could not connect";
  pw_thread_loop_unlock(g.loop);
}

// Tears down under the loop lock. Links and streams go first, and the registry listener is removed
// before its proxy is destroyed. The loop is stopped before the context and the loop are
// destroyed.
AudioProbe::~AudioProbe() {
  Graph& g = *graph_;
  if (g.loop) {
    pw_thread_loop_lock(g.loop);
    for (pw_proxy* link : g.links) pw_proxy_destroy(link);
    if (g.tone) pw_stream_destroy(g.tone);
    if (g.meter) pw_stream_destroy(g.meter);
    if (g.registry) {
      spa_hook_remove(&g.registryListener);
      pw_proxy_destroy(reinterpret_cast<pw_proxy*>(g.registry));
    }
    if (g.core) pw_core_disconnect(g.core);
    pw_thread_loop_unlock(g.loop);
    pw_thread_loop_stop(g.loop);
  }
  if (g.context) pw_context_destroy(g.context);
  if (g.loop) pw_thread_loop_destroy(g.loop);
}

// Links the _FL and _FR ports of the two named nodes. It returns an empty string on success, or
// else a message listing every known port and node.
std::string AudioProbe::Link(const std::string& outNode, const std::string& outPrefix, const std::string& inNode,
                             const std::string& inPrefix) {
  Graph& g = *graph_;
  std::string missing;
  pw_thread_loop_lock(g.loop);
  timespec deadline{};
  // A single deadline covers both channels, so the whole call waits at most five seconds in total.
  pw_thread_loop_get_time(g.loop, &deadline, std::chrono::nanoseconds(kWait).count());
  for (const char* channel : {"_FL", "_FR"}) {
    const std::string out = outPrefix + channel, in = inPrefix + channel;
    std::optional<uint32_t> outPort, inPort;
    // Each timed wait releases the loop lock, which lets OnGlobal add ports and signal before the
    // search repeats.
    while (!(outPort = g.FindPort(outNode, out)) || !(inPort = g.FindPort(inNode, in))) {
      if (pw_thread_loop_timed_wait_full(g.loop, &deadline) == -ETIMEDOUT) break;
    }
    if (!outPort || !inPort) {
      missing = "no ports " + outNode + ":" + out + " and " + inNode + ":" + in + " among:";
      for (const auto& [id, info] : g.ports) missing += " " + g.nodes[info.node] + ":" + info.name;
      missing += "; nodes:";
      for (const auto& [id, name] : g.nodes) missing += " " + name;
      break;
    }
    // With linger set to false, each link goes away when this client's proxy is destroyed, and it
    // is not left in the graph.
    pw_properties* props = pw_properties_new(PW_KEY_OBJECT_LINGER, "false", nullptr);
    pw_properties_setf(props, PW_KEY_LINK_OUTPUT_PORT, "%u", *outPort);
    pw_properties_setf(props, PW_KEY_LINK_INPUT_PORT, "%u", *inPort);
    pw_properties_setf(props, PW_KEY_LINK_OUTPUT_NODE, "%u", g.ports[*outPort].node);
    pw_properties_setf(props, PW_KEY_LINK_INPUT_NODE, "%u", g.ports[*inPort].node);
    g.links.push_back(static_cast<pw_proxy*>(
        pw_core_create_object(g.core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0)));
    pw_properties_free(props);
  }
  pw_thread_loop_unlock(g.loop);
  return missing;
}

// Writes the same sine sample to both channels. phase_ carries over between callbacks and is
// wrapped into [0, 2π) so it never grows large.
void AudioProbe::Fill(float* samples, int frames) {
  const double step = 2 * std::numbers::pi * toneHz_.load() / kRate;
  for (int i = 0; i < frames; ++i) {
    const auto value = static_cast<float>(kToneAmplitude * std::sin(phase_));
    samples[2 * i] = samples[2 * i + 1] = value;
    phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
  }
}

// Does two jobs under the meter mutex: it checks whole-buffer power against an armed crossing
// level, and it collects per-block power for LevelDb.
void AudioProbe::Measure(const float* samples, int frames) {
  const auto arrival = std::chrono::steady_clock::now();
  std::lock_guard lock(meter_.mutex);
  if (meter_.crossingDb && !meter_.crossedAt && frames > 0) {
    double sum = 0;
    for (int i = 0; i < frames * kChannels; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    // Adding 1e-20 keeps log10 finite on pure silence, where the result bottoms out at −200 dB.
    const double db = 10.0 * std::log10(sum / (frames * kChannels) + 1e-20);
    // A rising crossing fires above the level and a falling one below it. Only the first buffer
    // that crosses after arming is recorded.
    if (meter_.rising ? db > *meter_.crossingDb : db < *meter_.crossingDb) {
      meter_.crossedAt = arrival;
      meter_.done.notify_all();
    }
  }
  // Collection stops once the blocks are steady or when no LevelDb call is waiting, because
  // blocksWanted is 0 then.
  for (int i = 0; i < frames && meter_.blocksWanted > 0 && !meter_.steady; ++i) {
    if (meter_.skip > 0) {
      --meter_.skip;
      continue;
    }
    // A sine is near zero for a sample or two at its crossings; silence for this long is a gap.
    constexpr float kSilence = 1e-5f;
    constexpr int kGapFrames = 32;
    bool quiet = true;
    for (int c = 0; c < kChannels; ++c) {
      const float sample = samples[2 * i + c];
      meter_.sumOfSquares += static_cast<double>(sample) * sample;
      quiet = quiet && std::fabs(sample) < kSilence;
    }
    meter_.quietRun = quiet ? meter_.quietRun + 1 : 0;
    if (meter_.quietRun >= kGapFrames) meter_.gapped = true;
    if (++meter_.counted < meter_.blockFrames) continue;
    // A block that contained a gap is dropped. Only gap-free blocks count towards a steady level.
    if (!meter_.gapped) {
      meter_.blocks.push_back(meter_.sumOfSquares / (static_cast<double>(meter_.blockFrames) * kChannels));
      // Keeps only the newest blocksWanted blocks, as a sliding window.
      if (static_cast<int>(meter_.blocks.size()) > meter_.blocksWanted) meter_.blocks.erase(meter_.blocks.begin());
    }
    meter_.counted = 0;
    meter_.sumOfSquares = 0;
    meter_.gapped = meter_.quietRun >= kGapFrames;  // a gap that goes on spoils the next block too
    if (static_cast<int>(meter_.blocks.size()) == meter_.blocksWanted) {
      constexpr double kSteadyRatio = 1.122;  // 0.5 dB in power
      const auto [low, high] = std::minmax_element(meter_.blocks.begin(), meter_.blocks.end());
      // For example, blocks of 0.010 and 0.0112 pass, because the ratio is 1.12, but 0.010 and
      // 0.0113 do not.
      meter_.steady = *high <= *low * kSteadyRatio;
      if (meter_.steady) meter_.done.notify_all();
    }
  }
}

// Returns the median block power in dB. If no steady state arrives within kWait, it still returns
// the median of whatever blocks were collected, or nullopt when there are none.
std::optional<double> AudioProbe::LevelDb(int skip, int blocks) {
  const double period = kRate / toneHz_.load();
  std::unique_lock lock(meter_.mutex);
  meter_.skip = skip;
  // A block is a whole number of tone periods near 50 ms, and at least one period. For example, at
  // 48000 Hz with a 1000 Hz tone the period is 48 frames, giving 50 periods or 2400 frames.
  meter_.blockFrames = static_cast<int>(std::lround(std::max(1.0, std::round(0.05 * kRate / period)) * period));
  meter_.blocksWanted = blocks;
  meter_.counted = 0;
  meter_.sumOfSquares = 0;
  meter_.quietRun = 0;
  meter_.gapped = false;
  meter_.steady = false;
  meter_.blocks.clear();
  meter_.done.wait_for(lock, kWait, [this] { return meter_.steady; });
  // Setting blocksWanted to 0 stops Measure from adding blocks before the copy below is taken.
  meter_.blocksWanted = 0;
  std::vector<double> sorted = meter_.blocks;
  if (sorted.empty()) return std::nullopt;
  // With an even number of blocks, the upper of the two middle values is used.
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  return 10.0 * std::log10(*middle);
}

void AudioProbe::ArmCrossing(double db, bool rising) {
  std::lock_guard lock(meter_.mutex);
  meter_.crossingDb = db;
  meter_.rising = rising;
  // Clearing crossedAt makes only a crossing after this call count.
  meter_.crossedAt.reset();
}

std::optional<std::chrono::steady_clock::time_point> AudioProbe::WaitForCrossing() {
  std::unique_lock lock(meter_.mutex);
  // The crossing is disarmed after the wait. The result is empty if nothing crossed within kWait.
  meter_.done.wait_for(lock, kWait, [this] { return meter_.crossedAt.has_value(); });
  meter_.crossingDb.reset();
  return meter_.crossedAt;
}

// A sine's RMS is its amplitude divided by √2, so this is the tone's level in the same dB terms as
// LevelDb. For example, an amplitude of 0.5 gives about −9.03 dB.
double AudioProbe::ToneLevelDb() { return 20.0 * std::log10(kToneAmplitude / std::numbers::sqrt2); }

}  // namespace tavlin::audio::testing
