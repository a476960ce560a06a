#include "programs/wayland_active_toplevel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace tavlin::programs {

namespace {
// The highest version of the manager whose events this file handles (version 3 adds "parent").
constexpr uint32_t kManagerVersion = 3;
constexpr std::string_view kManagerInterface = "zwlr_foreign_toplevel_manager_v1";

// One toplevel as the compositor described it. Its events change the pending values; "done" makes
// them the toplevel's own, so a change told in several events is seen at once.
struct Toplevel {
  WaylandActiveToplevel::Session* session = nullptr;
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  std::string appId, pendingAppId;
  bool activated = false, pendingActivated = false;
};
}  // namespace

struct WaylandActiveToplevel::Session {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  zwlr_foreign_toplevel_manager_v1* manager = nullptr;
  std::list<Toplevel> toplevels;  // stable addresses: each is its handle's listener data
  std::optional<std::string> reported;
  Report* report = nullptr;

  ~Session() {
    ForgetAll();
    if (manager) zwlr_foreign_toplevel_manager_v1_destroy(manager);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }

  // Tells the activated toplevel's application id when it is not the one told last.
  void ReportIfChanged() {
    const auto active = std::find_if(toplevels.begin(), toplevels.end(), [](const Toplevel& t) { return t.activated; });
    std::string appId = active == toplevels.end() ? std::string() : active->appId;
    if (reported == appId) return;
    reported = appId;
    if (*report) (*report)(MakeProgramIdentity({std::move(appId)}));
  }

  void Forget(const Toplevel& gone) {
    toplevels.remove_if([&gone](const Toplevel& t) { return &t == &gone; });
  }
  void ForgetAll() {
    for (Toplevel& toplevel : toplevels) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    toplevels.clear();
  }
};

namespace {
using Session = WaylandActiveToplevel::Session;

Toplevel& Of(void* data) { return *static_cast<Toplevel*>(data); }

void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) { Of(data).pendingAppId = appId; }
void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void OnState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
  bool activated = false;
  for (size_t at = 0; at + sizeof(uint32_t) <= states->size; at += sizeof(uint32_t)) {
    uint32_t state = 0;
    std::memcpy(&state, static_cast<const char*>(states->data) + at, sizeof state);
    activated = activated || state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
  }
  Of(data).pendingActivated = activated;
}
void OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
  Toplevel& toplevel = Of(data);
  toplevel.appId = toplevel.pendingAppId;
  toplevel.activated = toplevel.pendingActivated;
}
void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
  Toplevel& toplevel = Of(data);
  zwlr_foreign_toplevel_handle_v1_destroy(handle);
  toplevel.session->Forget(toplevel);
}
void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

constexpr zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    .title = OnTitle,
    .app_id = OnAppId,
    .output_enter = OnOutput,
    .output_leave = OnOutput,
    .state = OnState,
    .done = OnDone,
    .closed = OnClosed,
    .parent = OnParent,
};

void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
  auto& session = *static_cast<Session*>(data);
  Toplevel& toplevel = session.toplevels.emplace_back();
  toplevel.session = &session;
  toplevel.handle = handle;
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, &toplevel);
}
// The compositor lists no more: what it listed is gone with the manager.
void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
  auto& session = *static_cast<Session*>(data);
  session.ForgetAll();
  zwlr_foreign_toplevel_manager_v1_destroy(manager);
  session.manager = nullptr;
}

constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {
    .toplevel = OnToplevel,
    .finished = OnFinished,
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto& session = *static_cast<Session*>(data);
  if (session.manager || kManagerInterface != interface) return;
  session.manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
      registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion)));
  zwlr_foreign_toplevel_manager_v1_add_listener(session.manager, &kManagerListener, &session);
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {.global = OnGlobal, .global_remove = OnGlobalRemove};

enum class Wait : uint8_t { kEvents, kStopped, kLost };

// Reads what the compositor sent, blocked until it sends something or the stop eventfd is written.
// Events already read from the socket are handled first: the socket will not signal them again.
Wait ReadEvents(wl_display* display, int stopFd) {
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return Wait::kLost;
  wl_display_flush(display);
  pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {stopFd, POLLIN, 0}};
  const int ready = poll(fds, 2, -1);
  if (ready > 0 && fds[1].revents == 0 && (fds[0].revents & POLLIN) != 0)
    return wl_display_read_events(display) == 0 ? Wait::kEvents : Wait::kLost;
  wl_display_cancel_read(display);
  if (fds[1].revents != 0) return Wait::kStopped;
  return fds[0].revents != 0 ? Wait::kLost : Wait::kEvents;  // else interrupted: read again
}
}  // namespace

WaylandActiveToplevel::WaylandActiveToplevel(Report report) : report_(std::move(report)) {}

WaylandActiveToplevel::~WaylandActiveToplevel() { Stop(); }

bool WaylandActiveToplevel::Start(const char* display) {
  if (session_) return true;
  auto session = std::make_unique<Session>();
  session->report = &report_;
  session->display = wl_display_connect(display);
  if (!session->display) return false;
  session->registry = wl_display_get_registry(session->display);
  wl_registry_add_listener(session->registry, &kRegistryListener, session.get());
  // The first round trip brings the globals (and binds the manager), the second the toplevels it lists.
  if (wl_display_roundtrip(session->display) < 0 || !session->manager ||
      wl_display_roundtrip(session->display) < 0)
    return false;
  session->ReportIfChanged();
  session_ = std::move(session);
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread([this] { Watch(); });
  return true;
}

void WaylandActiveToplevel::Stop() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  if (stopFd_ >= 0) close(stopFd_);
  stopFd_ = -1;
  session_.reset();
}

// Blocks on the Wayland connection and the stop eventfd; ends when stopped, or when the compositor goes
// away or stops listing (then nothing of it is in front any more).
void WaylandActiveToplevel::Watch() {
  wl_display* display = session_->display;
  for (;;) {
    const Wait wait = ReadEvents(display, stopFd_);
    if (wait == Wait::kStopped) return;
    if (wait == Wait::kLost || wl_display_dispatch_pending(display) < 0 || !session_->manager) break;
    // A burst read at once (one toplevel deactivated, another activated) is one report.
    session_->ReportIfChanged();
  }
  session_->ForgetAll();
  session_->ReportIfChanged();
}

}  // namespace tavlin::programs
