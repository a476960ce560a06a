#include "audio/pipewire_equaliser.h"

#include <pipewire/impl-module.h>
#include <pipewire/pipewire.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <list>
#include <mutex>
#include <string_view>

#include "audio/filter_chain_arguments.h"
#include "audio/pipewire_server_watch.h"

namespace tavlin::audio {

namespace {

void InitPipewireOnce() {
  static std::once_flag once;
  std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// A server whose socket has just appeared may refuse a connection for a moment (bound, not yet
// listening): so many attempts this far apart follow the socket's appearance.
constexpr int kConnectAttempts = 20;
constexpr int64_t kConnectPauseNs = 50 * SPA_NSEC_PER_MSEC;
constexpr float kNotReported = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Everything lives on the thread loop; members are touched with the loop's lock held (the loop
// thread holds it while it dispatches events). Events only note what happened and ask for a
// reconcile, which runs apart from any object's callback, so objects may be destroyed there.
struct PipewireEqualiser::Session {
  // A sink whose full properties (the registry announces only a few) are being asked for.
  struct Candidate {
    Session* session;
    uint32_t id;
    pw_proxy* proxy;
    spa_hook listener;
  };

  pw_thread_loop* loop = nullptr;
  pw_context* context = nullptr;
  spa_source* reconcile = nullptr;
  spa_source* retry = nullptr;
  std::unique_ptr<PipewireServerWatch> watch;
  int attemptsLeft = 0;

  pw_core* core = nullptr;
  pw_registry* registry = nullptr;
  pw_impl_module* module = nullptr;
  pw_proxy* inputNode = nullptr;
  spa_hook coreListener{};
  spa_hook registryListener{};
  spa_hook moduleListener{};
  spa_hook inputNodeListener{};
  timespec deadline{};

  std::list<Candidate> candidates;
  std::string card;
  std::string sinkName;
  uint32_t sinkId = SPA_ID_INVALID;
  uint32_t inputNodeId = SPA_ID_INVALID;
  std::function<void()> runningChanged;
  // The values the chain runs with, or starts from when it is built (again).
  EqualiserSettings settings;
  // The gains sent last, and the gains the chain reports it runs with.
  std::array<float, kBandCount> sentGains{};
  std::array<float, kBandCount> runningGains{};
  // Two round trips after connecting, every sink the server had has told its properties.
  int searchSeq = -1;
  int searchTrips = 0;
  bool searched = false;
  uint64_t passes = 0;  // reconciles run
  bool serverLost = false;
  bool chainLost = false;
  bool sinkLost = false;

  // ---- events -----------------------------------------------------------------------------------

  void Kick() { pw_loop_signal_event(pw_thread_loop_get_loop(loop), reconcile); }

  static void OnDone(void* data, uint32_t id, int seq) {
    auto* self = static_cast<Session*>(data);
    if (id != PW_ID_CORE || seq != self->searchSeq || self->searched) return;
    if (++self->searchTrips < 2) {
      self->searchSeq = pw_core_sync(self->core, PW_ID_CORE, 0);
      return;
    }
    self->searched = true;
    pw_thread_loop_signal(self->loop, false);
  }

  static void OnError(void* data, uint32_t id, int /*seq*/, int res, const char* /*message*/) {
    auto* self = static_cast<Session*>(data);
    if (id != PW_ID_CORE || res != -EPIPE) return;
    self->serverLost = true;  // the server went away
    self->Kick();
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
      self->Kick();
    } else if (self->sinkName.empty() && mediaClass && std::string_view(mediaClass) == "Audio/Sink") {
      auto* proxy = static_cast<pw_proxy*>(
          pw_registry_bind(self->registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
      if (!proxy) return;
      Candidate& candidate = self->candidates.emplace_back(Candidate{self, id, proxy, {}});
      pw_node_add_listener(reinterpret_cast<pw_node*>(proxy), &candidate.listener, &kNodeEvents, &candidate);
    }
  }

  static void OnGlobalRemove(void* data, uint32_t id) {
    auto* self = static_cast<Session*>(data);
    if (id == self->inputNodeId) self->chainLost = true;  // e.g. the server reset it
    if (id == self->sinkId) self->sinkLost = true;        // the headset went away
    if (self->chainLost || self->sinkLost) self->Kick();
  }

  static void OnNodeInfo(void* data, const pw_node_info* info) {
    auto* candidate = static_cast<Candidate*>(data);
    Session* self = candidate->session;
    if (!info || !self->sinkName.empty() || !SinkOfCard(info->props, self->card)) return;
    const char* name = spa_dict_lookup(info->props, PW_KEY_NODE_NAME);
    if (!name) return;
    self->sinkName = name;
    self->sinkId = candidate->id;
    self->Kick();
  }

  // The module also ends itself, when its own connection to the server breaks.
  static void OnModuleDestroy(void* data) {
    auto* self = static_cast<Session*>(data);
    spa_hook_remove(&self->moduleListener);
    self->module = nullptr;
    self->chainLost = true;
    self->Kick();
  }

  // The chain reports its controls as a struct of (name, value) pairs whenever they change.
  static void OnInputParam(void* data, int /*seq*/, uint32_t id, uint32_t /*index*/, uint32_t /*next*/,
                           const spa_pod* param) {
    auto* self = static_cast<Session*>(data);
    if (id != SPA_PARAM_Props || !param) return;
    ReadBandGains(param, self->runningGains);
    pw_thread_loop_signal(self->loop, false);
  }

  static void OnReconcile(void* data, uint64_t /*count*/) { static_cast<Session*>(data)->Reconcile(); }
  static void OnRetry(void* data, uint64_t /*expirations*/) { static_cast<Session*>(data)->Reconcile(); }
  // With the old server's loss still to come, the attempts follow that.
  void OnServerAppeared() {
    attemptsLeft = kConnectAttempts;
    Reconcile();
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
  static pw_impl_module_events ModuleEvents() {
    pw_impl_module_events events{};
    events.version = PW_VERSION_IMPL_MODULE_EVENTS;
    events.destroy = OnModuleDestroy;
    return events;
  }
  // The listeners keep pointers to these.
  inline static const pw_core_events kCoreEvents = CoreEvents();
  inline static const pw_registry_events kRegistryEvents = RegistryEvents();
  inline static const pw_node_events kNodeEvents = NodeEvents();
  inline static const pw_node_events kInputNodeEvents = InputNodeEvents();
  inline static const pw_impl_module_events kModuleEvents = ModuleEvents();

  // ---- the state the server and the headset allow --------------------------------------------------

  void Reconcile() {
    const bool wasRunning = inputNode != nullptr;
    ++passes;
    if (serverLost) DropConnection();
    if (sinkLost) ForgetSink();
    if (chainLost) DropChain();
    if (!core && !Connect()) {
      if (attemptsLeft > 0) RetryConnect();
    } else if (!sinkName.empty()) {
      DropCandidates();
      if (!module) LoadModule();
      if (module && inputNodeId != SPA_ID_INVALID && !inputNode) BindInput();
    }
    pw_thread_loop_signal(loop, false);
    if ((inputNode != nullptr) != wasRunning && runningChanged) runningChanged();
  }

  bool Connect() {
    core = pw_context_connect(context, nullptr, 0);
    if (!core) return false;
    attemptsLeft = 0;
    pw_core_add_listener(core, &coreListener, &kCoreEvents, this);
    registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(registry, &registryListener, &kRegistryEvents, this);
    searched = false;
    searchTrips = 0;
    searchSeq = pw_core_sync(core, PW_ID_CORE, 0);
    return true;
  }

  void RetryConnect() {
    --attemptsLeft;
    timespec pause{0, static_cast<long>(kConnectPauseNs)};
    pw_loop_update_timer(pw_thread_loop_get_loop(loop), retry, &pause, nullptr, false);
  }

  void LoadModule() {
    const std::string arguments = FilterChainArguments(settings, sinkName, kInputNodeName, kOutputNodeName);
    module = pw_context_load_module(context, "libpipewire-module-filter-chain", arguments.c_str(), nullptr);
    if (module) pw_impl_module_add_listener(module, &moduleListener, &kModuleEvents, this);
  }

  void BindInput() {
    inputNode = static_cast<pw_proxy*>(
        pw_registry_bind(registry, inputNodeId, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    if (!inputNode) return;
    pw_node_add_listener(reinterpret_cast<pw_node*>(inputNode), &inputNodeListener, &kInputNodeEvents, this);
    uint32_t props = SPA_PARAM_Props;
    pw_node_subscribe_params(reinterpret_cast<pw_node*>(inputNode), &props, 1);
    SetGains();  // what changed while the chain was being built
  }

  void SetGains() {
    std::array<uint8_t, 2048> buffer{};
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer.data(), static_cast<uint32_t>(buffer.size()));
    const spa_pod* pod = BandGainsParam(builder, sentGains);
    pw_node_set_param(reinterpret_cast<pw_node*>(inputNode), SPA_PARAM_Props, 0, pod);
  }

  void TakeSettings(const EqualiserSettings& values) {
    settings = values;
    for (int band = 0; band < kBandCount; ++band)
      sentGains[static_cast<size_t>(band)] = AppliedGainDb(settings, band);
  }

  bool GainsRunning() const {
    if (!inputNode) return false;
    for (size_t band = 0; band < sentGains.size(); ++band)
      if (!(std::fabs(sentGains[band] - runningGains[band]) <= 0.01f)) return false;
    return true;
  }

  // ---- tearing down, in reverse order of building ---------------------------------------------------

  void DropChain() {
    chainLost = false;
    if (inputNode) {
      spa_hook_remove(&inputNodeListener);
      pw_proxy_destroy(inputNode);
    }
    inputNode = nullptr;
    inputNodeId = SPA_ID_INVALID;
    if (module) {
      spa_hook_remove(&moduleListener);  // its destroy event is ours, not news
      pw_impl_module_destroy(module);
    }
    module = nullptr;
    runningGains.fill(kNotReported);
  }

  void ForgetSink() {
    sinkLost = false;
    DropChain();
    sinkName.clear();
    sinkId = SPA_ID_INVALID;
  }

  void DropCandidates() {
    for (Candidate& candidate : candidates) {
      spa_hook_remove(&candidate.listener);
      pw_proxy_destroy(candidate.proxy);
    }
    candidates.clear();
  }

  void DropConnection() {
    serverLost = false;
    ForgetSink();
    DropCandidates();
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
    searched = false;
  }

  // ---- waiting (lock held) ----------------------------------------------------------------------------

  void ArmDeadline(std::chrono::milliseconds timeout) {
    pw_thread_loop_get_time(loop, &deadline, static_cast<int64_t>(timeout.count()) * SPA_NSEC_PER_MSEC);
  }

  // Waits until `ready` or the deadline; the answer is `ready`.
  template <typename Ready>
  bool WaitFor(Ready ready) {
    while (!ready())
      if (pw_thread_loop_timed_wait_full(loop, &deadline) == -ETIMEDOUT) return ready();
    return true;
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
    s.DropConnection();
    pw_thread_loop_unlock(s.loop);
    pw_thread_loop_stop(s.loop);  // joins the loop thread, which has nothing left to wait for
    s.watch.reset();
    pw_loop* loop = pw_thread_loop_get_loop(s.loop);
    if (s.retry) pw_loop_destroy_source(loop, s.retry);
    if (s.reconcile) pw_loop_destroy_source(loop, s.reconcile);
  }
  if (s.context) pw_context_destroy(s.context);
  if (s.loop) pw_thread_loop_destroy(s.loop);
  session_.reset();
}

bool PipewireEqualiser::Start(const EqualiserSettings& settings) {
  if (!session_) {
    InitPipewireOnce();
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.card = sink_.card;
    s.runningChanged = runningChanged_;
    s.runningGains.fill(kNotReported);
    s.loop = pw_thread_loop_new("tavlin-eq", nullptr);
    pw_loop* loop = s.loop ? pw_thread_loop_get_loop(s.loop) : nullptr;
    if (loop) {
      s.context = pw_context_new(loop, nullptr, 0);
      s.reconcile = pw_loop_add_event(loop, &Session::OnReconcile, &s);
      s.retry = pw_loop_add_timer(loop, &Session::OnRetry, &s);
      s.watch = std::make_unique<PipewireServerWatch>(loop, [&s] { s.OnServerAppeared(); });
    }
    if (!s.context || !s.reconcile || !s.retry || pw_thread_loop_start(s.loop) < 0) {
      Stop();
      return false;
    }
  }
  Session& s = *session_;
  pw_thread_loop_lock(s.loop);
  s.TakeSettings(settings);
  const uint64_t before = s.passes;
  s.Kick();
  s.ArmDeadline(timeout_);
  // Running, or known not to run for now: no server, or a server without the headset's sink.
  s.WaitFor([&s, before] {
    return s.inputNode || (s.passes > before && !s.core) || (s.searched && s.sinkName.empty());
  });
  const bool running = s.inputNode != nullptr;
  pw_thread_loop_unlock(s.loop);
  return running;
}

bool PipewireEqualiser::Apply(const EqualiserSettings& settings) {
  if (!session_) return false;
  Session& s = *session_;
  pw_thread_loop_lock(s.loop);
  s.TakeSettings(settings);
  const bool running = s.inputNode != nullptr;
  if (running) s.SetGains();
  pw_thread_loop_unlock(s.loop);
  return running;
}

bool PipewireEqualiser::Running() const {
  if (!session_) return false;
  pw_thread_loop_lock(session_->loop);
  const bool running = session_->inputNode != nullptr;
  pw_thread_loop_unlock(session_->loop);
  return running;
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
  std::string name = session_->inputNode ? session_->sinkName : std::string();
  pw_thread_loop_unlock(session_->loop);
  return name;
}

}  // namespace tavlin::audio
