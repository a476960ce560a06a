// A private Wayland desktop for tests: weston with its headless backend (no screen, no input devices, no
// GPU), in a runtime folder of its own (mode 0700), listening on a socket of its own. Weston says it is
// ready over the systemd notification protocol, to a socket this object listens on, and writes its
// protocol log (every request and event of every client) into a pipe the test reads (LogFd): what the
// compositor was asked to show (see compositor_log.h). Everything is stopped and removed with the object.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/spawn_child.h"

namespace tavlin::testing {

class WaylandDesktop {
 public:
  static constexpr char kSocket[] = "tavlin-test-wayland";

  WaylandDesktop() = default;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;
  ~WaylandDesktop() {
    if (weston_ > 0) {
      kill(weston_, SIGTERM);
      waitpid(weston_, nullptr, 0);
    }
    for (int fd : {notify_, log_})
      if (fd >= 0) close(fd);
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
  }

  // Starts weston and waits (bounded) until it is ready; false with the reason when it does not come up.
  bool Start(std::string& error) {
    char folder[] = "/tmp/tavlin-wayland-XXXXXX";
    if (!mkdtemp(folder)) return Fail(error, "no runtime folder");
    runtime_ = folder;  // mkdtemp makes it 0700, as a runtime folder must be
    const std::string notifyPath = runtime_ + "/notify";
    const std::string logPath = runtime_ + "/protocol.log";
    if (!ListenForReady(notifyPath)) return Fail(error, "no notification socket");
    // The pipe is opened for reading first, so that weston's open for writing does not wait; a large
    // buffer lets weston write on while the test is busy elsewhere for a moment.
    if (mkfifo(logPath.c_str(), 0600) != 0) return Fail(error, "no log pipe");
    log_ = open(logPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (log_ < 0) return Fail(error, "log pipe not opened");
    fcntl(log_, F_SETPIPE_SZ, 1 << 20);
    weston_ = SpawnChild({"env", "XDG_RUNTIME_DIR=" + runtime_, "NOTIFY_SOCKET=" + notifyPath, "weston",
                          "--backend=headless-backend.so", std::string("--socket=") + kSocket,
                          "--idle-time=0", "--no-config", "--modules=systemd-notify.so",
                          "--logger-scopes=proto", "--log=" + logPath, "--width=1920", "--height=1080"},
                         nullptr);
    if (weston_ <= 0) return Fail(error, "weston could not be started");
    if (!WaitForReady()) return Fail(error, "weston (headless backend) did not come up");
    return true;
  }

  const std::string& RuntimeDir() const { return runtime_; }
  // The compositor's protocol log: read it when it is readable (non-blocking).
  int LogFd() const { return log_; }

 private:
  static bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
  }

  bool ListenForReady(const std::string& path) {
    notify_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (notify_ < 0 || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return bind(notify_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  // "READY=1" on the notification socket, or weston's end (a missing backend, a refused socket).
  bool WaitForReady() {
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, weston_, 0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ready = false;
    while (!ready) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fds[2] = {{notify_, POLLIN, 0}, {exited, POLLIN, 0}};
      if (left.count() <= 0 || poll(fds, exited >= 0 ? 2 : 1, static_cast<int>(left.count())) <= 0) break;
      if (fds[1].revents) break;
      char message[256] = {};
      const ssize_t size = recv(notify_, message, sizeof message - 1, 0);
      ready = size > 0 && std::strstr(message, "READY=1") != nullptr;
    }
    if (exited >= 0) close(exited);
    return ready;
  }

  std::string runtime_;
  int notify_ = -1;
  int log_ = -1;
  pid_t weston_ = -1;
};

}  // namespace tavlin::testing
