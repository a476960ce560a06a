// A private wlroots desktop for tests: a headless sway (no screen, no input devices, drawn in memory)
// with native Wayland clients of different application ids (foot terminals), focused as a user's
// keyboard would through sway's own command socket. Sway refuses to run as root: as root, it and its
// clients run as "nobody" in a runtime folder of their own, whose socket root's clients still reach.
// Everything started here is stopped with the object, and the folder removed.
#pragma once

#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/spawn_child.h"

namespace tavlin::testing {

// Sway's command socket: a message is "i3-ipc", the payload's length and type, then the payload.
class SwayIpc {
 public:
  static constexpr uint32_t kRunCommand = 0, kSubscribe = 2, kWindowEvent = 0x80000003;

  ~SwayIpc() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connect(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd_ < 0 || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  bool Send(uint32_t type, const std::string& payload) {
    std::string message = "i3-ipc";
    const uint32_t header[2] = {static_cast<uint32_t>(payload.size()), type};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += payload;
    return write(fd_, message.data(), message.size()) == static_cast<ssize_t>(message.size());
  }
  // The next message, waited for until `deadline`; false when none came.
  bool Receive(std::chrono::steady_clock::time_point deadline, uint32_t& type, std::string& payload) {
    char header[14];
    if (!ReadAll(header, sizeof header, deadline)) return false;
    uint32_t length = 0;
    std::memcpy(&length, header + 6, 4);
    std::memcpy(&type, header + 10, 4);
    payload.assign(length, '\0');
    return ReadAll(payload.data(), length, deadline);
  }
  // Sends a command and waits for sway's answer: true when it succeeded.
  bool Run(const std::string& command) {
    uint32_t type = 0;
    std::string reply;
    return Send(kRunCommand, command) && Receive(Deadline(), type, reply) && type == kRunCommand &&
           reply.find("\"success\": true") != std::string::npos;
  }
  static std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(20);
  }

 private:
  bool ReadAll(char* into, size_t size, std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd readable{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
      const ssize_t got = read(fd_, into, size);
      if (got <= 0) return false;
      into += got;
      size -= static_cast<size_t>(got);
    }
    return true;
  }

  int fd_ = -1;
};

class SwayDesktop {
 public:
  SwayDesktop() = default;
  SwayDesktop(const SwayDesktop&) = delete;
  SwayDesktop& operator=(const SwayDesktop&) = delete;
  ~SwayDesktop() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      kill(*it, SIGTERM);
      waitpid(*it, nullptr, 0);
    }
    std::error_code ignored;
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
  }

  // Starts sway and waits until it runs its configuration's commands, the first of which tells its
  // sockets. False, with the reason, when it cannot start here.
  bool Start(std::string& error) {
    char folder[] = "/tmp/tavlin-sway-XXXXXX";
    if (!mkdtemp(folder)) {
      error = "no runtime folder";
      return false;
    }
    runtime_ = folder;
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || chown(folder, nobody->pw_uid, nobody->pw_gid) != 0) {
        error = "no user \"nobody\" to run sway as";
        return false;
      }
      // The change of user clears the parent-death signal SpawnChild set: set again after it.
      user_ = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
               "--clear-groups", "--pdeathsig=TERM"};
    }
    const std::string config = runtime_ + "/config";
    std::ofstream(config) << "xwayland disable\n"
                          << "exec printf '%s %s\\n' \"$WAYLAND_DISPLAY\" \"$SWAYSOCK\" >&9\n";
    std::string sockets;
    std::vector<std::string> argv = Environment({"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                                 "WLR_RENDERER=pixman"});
    for (const char* arg : {"sh", "-c"}) argv.emplace_back(arg);
    // Its log goes to the folder: only a start that fails tells it.
    argv.push_back("exec sway -c " + config + " 9>&{fd} 2>" + runtime_ + "/sway.log");
    if (Spawn(argv, &sockets) < 0 || sockets.empty()) {
      std::ostringstream log;
      log << std::ifstream(runtime_ + "/sway.log").rdbuf();
      error = "sway did not start: " + log.str();
      return false;
    }
    std::istringstream(sockets) >> display_ >> swaySocket_;
    if (display_.empty() || swaySocket_.empty() || !ipc_.Connect(swaySocket_)) {
      error = "sway did not tell its sockets: " + sockets;
      return false;
    }
    return true;
  }

  // The Wayland socket, as a path a client of any user connects to.
  std::string Display() const { return runtime_ + "/" + display_; }

  // Opens a terminal whose window has the application id `appId` and waits until sway shows it.
  bool OpenClient(const std::string& appId) {
    SwayIpc events;
    uint32_t type = 0;
    std::string payload;
    if (!events.Connect(swaySocket_) || !events.Send(SwayIpc::kSubscribe, "[\"window\"]") ||
        !events.Receive(SwayIpc::Deadline(), type, payload))
      return false;
    std::vector<std::string> argv = Environment({"WAYLAND_DISPLAY=" + display_});
    for (const char* arg : {"foot", "--log-level=error", "--app-id"}) argv.emplace_back(arg);
    argv.push_back(appId);
    argv.emplace_back("cat");  // the terminal's program: it waits on its input until the terminal closes
    if (Spawn(argv, nullptr) < 0) return false;
    const auto deadline = SwayIpc::Deadline();
    while (events.Receive(deadline, type, payload))
      if (type == SwayIpc::kWindowEvent && payload.find("\"change\": \"new\"") != std::string::npos &&
          payload.find("\"app_id\": \"" + appId + "\"") != std::string::npos)
        return true;
    return false;
  }

  // The window of `appId` takes the focus, as after a click or a key binding.
  bool Focus(const std::string& appId) { return Command("[app_id=\"" + appId + "\"] focus"); }
  // Any sway command ("workspace 2"), done when this returns; false when sway refused it.
  bool Command(const std::string& command) { return ipc_.Run(command); }

 private:
  // The command line that runs a program as sway's user in a clean environment of its own.
  std::vector<std::string> Environment(std::vector<std::string> variables) const {
    std::vector<std::string> argv = user_;
    for (const char* arg : {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin"}) argv.emplace_back(arg);
    argv.push_back("XDG_RUNTIME_DIR=" + runtime_);
    argv.push_back("HOME=" + runtime_);
    for (std::string& variable : variables) argv.push_back(std::move(variable));
    return argv;
  }

  pid_t Spawn(std::vector<std::string> argv, std::string* line) {
    const pid_t pid = SpawnChild(std::move(argv), line);
    if (pid > 0) children_.push_back(pid);
    return pid;
  }

  std::string runtime_, display_, swaySocket_;
  std::vector<std::string> user_;
  SwayIpc ipc_;
  std::vector<pid_t> children_;
};

}  // namespace tavlin::testing
