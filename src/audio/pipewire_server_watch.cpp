/*
 * Finds the socket path libpipewire would use and watches its folder through a nonblocking inotify
 * descriptor, which is added to the given loop as an IO source. When that source fires, OnEvents
 * reads every queued event and calls `appeared` once if any of them names the socket's file. If
 * the path cannot be found or inotify fails, no source is added and the callback never runs.
 */
#include "audio/pipewire_server_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

namespace tavlin::audio {

namespace {
constexpr const char* kDefaultRemote = "pipewire-0";
}  // namespace

std::filesystem::path PipewireServerWatch::SocketPath() {
  const char* remote = std::getenv("PIPEWIRE_REMOTE");
  // An empty PIPEWIRE_REMOTE counts as unset, so "pipewire-0" is used.
  const std::filesystem::path name = remote && *remote ? remote : kDefaultRemote;
  if (name.is_absolute()) return name;
  // A relative name goes under the first non-empty folder, e.g. XDG_RUNTIME_DIR=/run/user/1000
  // alone gives /run/user/1000/pipewire-0.
  for (const char* variable : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
    const char* folder = std::getenv(variable);
    if (folder && *folder) return std::filesystem::path(folder) / name;
  }
  return {};
}

PipewireServerWatch::PipewireServerWatch(pw_loop* loop, std::function<void()> appeared)
    : loop_(loop), appeared_(std::move(appeared)) {
  const std::filesystem::path socket = SocketPath();
  if (socket.empty()) return;
  socketName_ = socket.filename().string();
  fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd_ < 0) return;
  // The folder is watched because the socket may not exist yet; IN_MOVED_TO catches a socket
  // renamed into place.
  if (inotify_add_watch(fd_, socket.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  source_ = pw_loop_add_io(loop_, fd_, SPA_IO_IN, false, &PipewireServerWatch::OnEvents, this);
}

PipewireServerWatch::~PipewireServerWatch() {
  if (source_) pw_loop_destroy_source(loop_, source_);
  if (fd_ >= 0) close(fd_);
}

void PipewireServerWatch::OnEvents(void* data, int fd, uint32_t /*mask*/) {
  auto* self = static_cast<PipewireServerWatch*>(data);
  bool appeared = false;
  alignas(inotify_event) char buffer[4096];
  // Reads until read stops returning data (EAGAIN once the nonblocking descriptor is empty), so a
  // burst of events gives one callback.
  for (ssize_t length; (length = read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      if (event->len && self->socketName_ == event->name) appeared = true;
      // Each record is the fixed header plus `len` bytes of name.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (appeared) self->appeared_();
}

}  // namespace tavlin::audio
