#include "audio/pipewire_equaliser.h"

#include <pipewire/impl-module.h>
#include <pipewire/pipewire.h>
#include <spa/param/props.h>
#include <spa/pod/builder.h>
#include <spa/pod/iter.h>
#include <spa/pod/parser.h>

#include <array>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <list>
#include <mutex>
#include <string_view>

namespace tavlin::audio {

namespace {

// The ALSA card number appears under these names on a sink node, depending on the server's version.
constexpr std::array<const char*, 3> kCardKeys = {"api.alsa.pcm.card", "api.alsa.card", "alsa.card"};

void InitPipewireOnce() {
  static std::once_flag once;
  std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// A string for the server's configuration language, quoted.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

// The filter chain: per channel, the ten peaking filters in band order.
std::string FilterChainArguments(const EqualiserSettings& settings, const std::string& sinkName) {
  std::string nodes, links;
  for (int band = 0; band < kBandCount; ++band) {
    nodes += "{ type = builtin name = " + BandNodeName(band) + " label = bq_peaking control = { \"Freq\" = " +
             Number(kBandCentresHz[static_cast<size_t>(band)]) + " \"Q\" = " + Number(kBandQ) +
             " \"Gain\" = " + Number(AppliedGainDb(settings, band)) + " } } ";
    if (band > 0)
      links += "{ output = \"" + BandNodeName(band - 1) + ":Out\" input = \"" + BandNodeName(band) + ":In\" } ";
  }
  const std::string target = Quoted(sinkName);
  // Ports from the start, one per channel: the session manager would configure them so, and a
  // server without one (a test's) links them as they are.
  const std::string ports = " adapter.auto-port-config = { mode = dsp monitor = false position = preserve }";
  return "{ node.description = \"Headset equaliser\" media.name = \"Headset equaliser\" "
         "audio.rate = 48000 audio.channels = 2 audio.position = [ FL FR ] "
         "filter.graph = { nodes = [ " + nodes + "] links = [ " + links + "] } "
         "capture.props = { node.name = " + std::string(PipewireEqualiser::kInputNodeName) +
         " media.class = Audio/Sink" + ports + " } "
         "playback.props = { node.name = " + std::string(PipewireEqualiser::kOutputNodeName) +
         " node.passive = true stream.dont-remix = true target.object = " + target +
         " node.target = " + target + ports + " } }";
}

bool MatchesCard(const spa_dict* props, const std::string& card) {
  if (!props) return false;
  for (const char* key : kCardKeys) {
    const char* value = spa_dict_lookup(props, key);
    if (value && card == value) return true;
  }
  return false;
}

}  // namespace

// Everything lives on the thread loop; members are touched with the loop's lock held (the loop
// thread holds it while it dispatches events).
struct PipewireEqualiser::Session {
  // A sink whose full properties (the registry announces only a few) are being asked for.
  struct Candidate {
    Session* session;
    pw_proxy* proxy;
    spa_hook listener;
  };

  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  pw_impl_module* module = nullptr;
  pw_proxy* inputNode = nullptr;
  spa_hook inputNodeListener{};
  spa_hook coreListener{};
  spa_hook registryListener{};
  timespec deadline{};

  std::list<Candidate> candidates;
  bool searching = true;  // for the headset's sink, at start
  std::string card;
  std::string sinkName;
  uint32_t inputNodeId = SPA_ID_INVALID;
  // The gains sent last, and the gains the chain reports it runs with.
  std::array<float, kBandCount> sentGains{};
  std::array<float, kBandCount> runningGains{};
  int pendingSeq = 0;
  int doneSeq = -1;
  bool lost = false;

  static void OnDone(void* data, uint32_t id, int seq) {
    auto* self = static_cast<Session*>(data);
    if (id != PW_ID_CORE) return;
    self->doneSeq = seq;
    pw_thread_loop_signal(self->loop, false);
  }

  static void OnError(void* data, uint32_t id, int /*seq*/, int res, const char* /*message*/) {
    auto* self = static_cast<Session*>(data);
    if (id != PW_ID_CORE || res != -EPIPE) return;
    self->lost = true;  // the server went away
    pw_thread_loop_signal(self->loop, false);
  }

  static void OnGlobal(void* data, uint32_t id, uint32_t /*permissions*/, const char* type, uint32_t /*version*/,
                       const spa_dict* props) {
    auto* self = static_cast<Session*>(data);
    if (!props || std::string_view(type) != PW_TYPE_INTERFACE_Node) return;
    const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
    const char* mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
    if (!name) return;
    if (std::string_view(name) == kInputNodeName) {
      self->inputNodeId = id;
      pw_thread_loop_signal(self->loop, false);
    } else if (self->searching && mediaClass && std::string_view(mediaClass) == "Audio/Sink") {
      auto* proxy = static_cast<pw_proxy*>(
          pw_registry_bind(self->registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
      if (!proxy) return;
      Candidate& candidate = self->candidates.emplace_back(Candidate{self, proxy, {}});
      pw_node_add_listener(reinterpret_cast<pw_node*>(proxy), &candidate.listener, &kNodeEvents, &candidate);
    }
  }

  static void OnNodeInfo(void* data, const pw_node_info* info) {
    auto* candidate = static_cast<Candidate*>(data);
    Session* self = candidate->session;
    if (!info || !self->sinkName.empty() || !MatchesCard(info->props, self->card)) return;
    if (const char* name = spa_dict_lookup(info->props, PW_KEY_NODE_NAME)) self->sinkName = name;
  }

  // The chain reports its controls as a struct of (name, value) pairs whenever they change.
  static void OnInputParam(void* data, int /*seq*/, uint32_t id, uint32_t /*index*/, uint32_t /*next*/,
                           const spa_pod* param) {
    auto* self = static_cast<Session*>(data);
    if (id != SPA_PARAM_Props || !param) return;
    const spa_pod_prop* prop = spa_pod_find_prop(param, nullptr, SPA_PROP_params);
    if (!prop || !spa_pod_is_struct(&prop->value)) return;
    spa_pod_parser parser{};
    spa_pod_parser_pod(&parser, &prop->value);
    spa_pod_frame frame{};
    if (spa_pod_parser_push_struct(&parser, &frame) < 0) return;
    const char* name = nullptr;
    spa_pod* value = nullptr;
    while (spa_pod_parser_get_string(&parser, &name) >= 0 && spa_pod_parser_get_pod(&parser, &value) >= 0) {
      float gain = 0;
      double wide = 0;
      if (spa_pod_get_double(value, &wide) >= 0) gain = static_cast<float>(wide);
      else if (spa_pod_get_float(value, &gain) < 0) continue;
      for (int band = 0; band < kBandCount; ++band)
        if (BandGainControl(band) == name) self->runningGains[static_cast<size_t>(band)] = gain;
    }
    pw_thread_loop_signal(self->loop, false);
  }

  bool GainsRunning() const {
    for (size_t band = 0; band < sentGains.size(); ++band)
      if (std::fabs(sentGains[band] - runningGains[band]) > 0.01f) return false;
    return true;
  }

  void DropCandidates() {
    for (Candidate& candidate : candidates) {
      spa_hook_remove(&candidate.listener);
      pw_proxy_destroy(candidate.proxy);
    }
    candidates.clear();
  }

  static void OnGlobalRemove(void* data, uint32_t id) {
    auto* self = static_cast<Session*>(data);
    if (id == self->inputNodeId) self->lost = true;  // the chain is gone (e.g. the server reset it)
  }

  static pw_core_events CoreEvents() {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.done = OnDone;
    events.error = OnError;
    return events;
  }
  static pw_registry_events RegistryEvents() {
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = OnGlobal;
    events.global_remove = OnGlobalRemove;
    return events;
  }
  static pw_node_events NodeEvents() {
    pw_node_events events{};
    events.version = PW_VERSION_NODE_EVENTS;
    events.info = OnNodeInfo;
    return events;
  }
  static pw_node_events InputNodeEvents() {
    pw_node_events events{};
    events.version = PW_VERSION_NODE_EVENTS;
    events.param = OnInputParam;
    return events;
  }
  // The listeners keep pointers to these.
  inline static const pw_core_events kCoreEvents = CoreEvents();
  inline static const pw_registry_events kRegistryEvents = RegistryEvents();
  inline static const pw_node_events kNodeEvents = NodeEvents();
  inline static const pw_node_events kInputNodeEvents = InputNodeEvents();

  void ArmDeadline(std::chrono::milliseconds timeout) {
    pw_thread_loop_get_time(loop, &deadline, static_cast<int64_t>(timeout.count()) * SPA_NSEC_PER_MSEC);
  }

  // Waits (lock held) until `ready` or the deadline; false on time-out or a lost server.
  template <typename Ready>
  bool WaitFor(Ready ready) {
    while (!ready()) {
      if (lost || pw_thread_loop_timed_wait_full(loop, &deadline) == -ETIMEDOUT) return ready() && !lost;
    }
    return !lost;
  }

  bool Sync() {
    pendingSeq = pw_core_sync(core, PW_ID_CORE, pendingSeq);
    return WaitFor([this] { return doneSeq == pendingSeq; });
  }

  void SetGains(const EqualiserSettings& settings) {
    std::array<std::string, kBandCount> names;
    std::array<uint8_t, 2048> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), static_cast<uint32_t>(buffer.size()));
    spa_pod_frame object{}, params{};
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
    spa_pod_builder_prop(&builder, SPA_PROP_params, 0);
    spa_pod_builder_push_struct(&builder, &params);
    for (int band = 0; band < kBandCount; ++band) {
      names[static_cast<size_t>(band)] = BandGainControl(band);
      sentGains[static_cast<size_t>(band)] = AppliedGainDb(settings, band);
      spa_pod_builder_string(&builder, names[static_cast<size_t>(band)].c_str());
      spa_pod_builder_float(&builder, sentGains[static_cast<size_t>(band)]);
    }
    spa_pod_builder_pop(&builder, &params);
    auto* pod = static_cast<spa_pod*>(spa_pod_builder_pop(&builder, &object));
    pw_node_set_param(reinterpret_cast<pw_node*>(inputNode), SPA_PARAM_Props, 0, pod);
  }

  // Lock held. Tears down what was made, in reverse order.
  void Release() {
    if (inputNode) {
      spa_hook_remove(&inputNodeListener);
      pw_proxy_destroy(inputNode);
    }
    inputNode = nullptr;
    DropCandidates();
    if (module) pw_impl_module_destroy(module);
    module = nullptr;
    if (registry) {
      spa_hook_remove(&registryListener);
      pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
    }
    registry = nullptr;
    if (core) {
      spa_hook_remove(&coreListener);
      pw_core_disconnect(core);
    }
    core = nullptr;
  }
};

PipewireEqualiser::PipewireEqualiser(HeadsetSinkSelector sink, std::chrono::milliseconds timeout)
    : sink_(std::move(sink)), timeout_(timeout) {}

PipewireEqualiser::~PipewireEqualiser() { Stop(); }

void PipewireEqualiser::Stop() {
  if (!session_) return;
  Session& s = *session_;
  if (s.loop) {
    pw_thread_loop_lock(s.loop);
    s.Release();
    pw_thread_loop_unlock(s.loop);
    pw_thread_loop_stop(s.loop);  // joins the loop thread, which has nothing left to wait for
  }
  if (s.context) pw_context_destroy(s.context);
  if (s.loop) pw_thread_loop_destroy(s.loop);
  session_.reset();
}

bool PipewireEqualiser::Start(const EqualiserSettings& settings) {
  Stop();
  InitPipewireOnce();
  session_ = std::make_unique<Session>();
  Session& s = *session_;
  s.card = sink_.card;
  s.loop = pw_thread_loop_new("tavlin-eq", nullptr);
  if (s.loop) s.context = pw_context_new(pw_thread_loop_get_loop(s.loop), nullptr, 0);
  if (!s.context || pw_thread_loop_start(s.loop) < 0) {
    Stop();
    return false;
  }

  pw_thread_loop_lock(s.loop);
  bool running = false;
  s.ArmDeadline(timeout_);
  s.core = pw_context_connect(s.context, nullptr, 0);
  if (s.core) {
    pw_core_add_listener(s.core, &s.coreListener, &Session::kCoreEvents, &s);
    s.registry = pw_core_get_registry(s.core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(s.registry, &s.registryListener, &Session::kRegistryEvents, &s);
    // Every node the server has is announced before the answer to the first round trip, the
    // properties of the sinks bound then before the answer to the second.
    const bool found = s.Sync() && s.Sync() && !s.sinkName.empty();
    s.searching = false;
    s.DropCandidates();
    if (found) {
      const std::string arguments = FilterChainArguments(settings, s.sinkName);
      s.module = pw_context_load_module(s.context, "libpipewire-module-filter-chain", arguments.c_str(), nullptr);
      if (s.module && s.WaitFor([&s] { return s.inputNodeId != SPA_ID_INVALID; })) {
        s.inputNode = static_cast<pw_proxy*>(
            pw_registry_bind(s.registry, s.inputNodeId, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
        if (s.inputNode) {
          for (int band = 0; band < kBandCount; ++band)
            s.sentGains[static_cast<size_t>(band)] = AppliedGainDb(settings, band);
          pw_node_add_listener(reinterpret_cast<pw_node*>(s.inputNode), &s.inputNodeListener,
                               &Session::kInputNodeEvents, &s);
          uint32_t props = SPA_PARAM_Props;
          pw_node_subscribe_params(reinterpret_cast<pw_node*>(s.inputNode), &props, 1);
        }
        running = s.inputNode != nullptr && s.Sync();
      }
    }
  }
  pw_thread_loop_unlock(s.loop);
  if (!running) Stop();
  return running;
}

bool PipewireEqualiser::Apply(const EqualiserSettings& settings) {
  if (session_) {
    Session& s = *session_;
    pw_thread_loop_lock(s.loop);
    const bool usable = !s.lost && s.inputNode;
    if (usable) s.SetGains(settings);
    pw_thread_loop_unlock(s.loop);
    if (usable) return true;
  }
  return Start(settings);  // after a server restart: the chain again, from these values
}

bool PipewireEqualiser::WaitApplied() {
  if (!session_) return false;
  Session& s = *session_;
  pw_thread_loop_lock(s.loop);
  s.ArmDeadline(timeout_);
  const bool done = s.WaitFor([&s] { return s.GainsRunning(); });
  pw_thread_loop_unlock(s.loop);
  return done;
}

std::string PipewireEqualiser::TargetSinkName() const {
  if (!session_) return {};
  pw_thread_loop_lock(session_->loop);
  std::string name = session_->sinkName;
  pw_thread_loop_unlock(session_->loop);
  return name;
}

}  // namespace tavlin::audio
