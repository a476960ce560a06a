#pragma once

// A private PipeWire for tests and benchmarks: its own runtime folder, session bus, daemon, WirePlumber
// (which links streams and picks the default output) and a null sink as the only, default output. The
// calling process is pointed at it (XDG_RUNTIME_DIR, PIPEWIRE_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS), so
// the programs it starts use it too. Everything started is stopped, by process id, when it goes.
//
// Waits block on the started programs' output or on inotify, each with a deadline; nothing sleeps.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tavlin::testing {

class PrivatePipeWire {
 public:
  static constexpr const char* kSinkName = "tavlin-test-sink";

  PrivatePipeWire() { error_ = StartAll(); }
  ~PrivatePipeWire() {
    for (auto pid = started_.rbegin(); pid != started_.rend(); ++pid) Stop(*pid);
    for (const auto& [name, value] : savedEnv_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  PrivatePipeWire(const PrivatePipeWire&) = delete;
  PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

  // Empty when it runs; else why not.
  const std::string& error() const { return error_; }

  // Stops the server and its session manager, as a restart of the session's sound does, and starts them
  // again with the null sink; the bus stays. Empty when they run again; else why not.
  std::string RestartServer() {
    while (started_.size() > kKeptOverRestart) {
      Stop(started_.back());
      started_.pop_back();
    }
    for (const char* leftover : {"pipewire-0", "pipewire-0.lock"})
      std::filesystem::remove(std::filesystem::path(dir_) / leftover);
    error_ = StartServer();
    return error_;
  }

  // Plays 48 kHz stereo float samples to the default output through pw-cat. Write() blocks as pw-cat
  // takes them (at the pace of the sound), so a second of samples takes about a second.
  class Player {
   public:
    Player() {
      int pipeFds[2];
      if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
      pid_ = Spawn({"pw-cat", "--playback", "--format", "f32", "--rate", "48000", "--channels", "2", "-"},
                   pipeFds[0], -1);
      close(pipeFds[0]);
      in_ = pipeFds[1];
    }
    ~Player() { Finish(); }
    bool Write(const std::vector<float>& interleaved) {
      const auto* bytes = reinterpret_cast<const char*>(interleaved.data());
      std::size_t left = interleaved.size() * sizeof(float);
      while (left > 0) {
        const ssize_t written = write(in_, bytes, left);
        if (written <= 0) return false;
        bytes += written;
        left -= static_cast<std::size_t>(written);
      }
      return true;
    }
    // Closes the input and waits for pw-cat to play what is left and exit.
    void Finish() {
      if (in_ >= 0) close(in_);
      in_ = -1;
      if (pid_ > 0) Wait(pid_, std::chrono::seconds(5));
      pid_ = -1;
    }

   private:
    pid_t pid_ = -1;
    int in_ = -1;
  };

  static pid_t Spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits for `pid` to exit, up to `limit`, through its pidfd; kills it after that.
  static void Wait(pid_t pid, std::chrono::milliseconds limit) {
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0) {
      pollfd watched{pidFd, POLLIN, 0};
      if (poll(&watched, 1, static_cast<int>(limit.count())) <= 0) kill(pid, SIGKILL);
      close(pidFd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }

 private:
  std::string StartAll() {
    for (const char* tool : {"pipewire", "wireplumber", "dbus-daemon", "pw-cli", "pw-metadata", "pw-cat"})
      if (!OnPath(tool)) return std::string(tool) + " is not installed";
    char folder[] = "/tmp/tavlin-pipewire-XXXXXX";
    if (!mkdtemp(folder)) return "no runtime folder";
    dir_ = folder;
    chmod(folder, 0700);
    SetEnv("XDG_RUNTIME_DIR", dir_);
    SetEnv("PIPEWIRE_RUNTIME_DIR", dir_);
    const std::optional<std::string> bus =
        FirstLine({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                   "--address=unix:path=" + dir_ + "/bus"},
                  "unix:", true);
    if (!bus) return "the session bus did not start";
    SetEnv("DBUS_SESSION_BUS_ADDRESS", *bus);
    return StartServer();
  }

  static constexpr std::size_t kKeptOverRestart = 1;  // the bus

  std::string StartServer() {
    if (!StartAndWaitForFile({"pipewire"}, "pipewire-0")) return "pipewire did not start";
    Keep(Spawn({"wireplumber"}, -1, -1));
    const pid_t create = Spawn({"pw-cli", "create-node", "adapter",
                                std::string("{ factory.name=support.null-audio-sink node.name=") + kSinkName +
                                    " media.class=Audio/Sink audio.position=[FL FR] object.linger=true }"},
                               -1, -1);
    if (create < 0) return "pw-cli did not start";
    Wait(create, std::chrono::seconds(5));
    if (!FirstLine({"pw-metadata", "--monitor", "0", "default.audio.sink"}, kSinkName, false))
      return "the null sink did not become the default output";
    return {};
  }

  static bool OnPath(const char* tool) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= paths.size();) {
      const std::size_t end = std::min(paths.find(':', start), paths.size());
      if (access((paths.substr(start, end - start) + "/" + tool).c_str(), X_OK) == 0) return true;
      start = end + 1;
    }
    return false;
  }

  void SetEnv(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  void Keep(pid_t pid) {
    if (pid > 0) started_.push_back(pid);
  }

  static void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    Wait(pid, std::chrono::seconds(2));
  }

  // Starts `args` and reads its output until a line contains `wanted` (the line, trimmed), within 10 s.
  // A program started `toKeep` runs on (and is stopped at the end); another one is stopped at once.
  std::optional<std::string> FirstLine(const std::vector<std::string>& args, const std::string& wanted, bool toKeep) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = Spawn(args, -1, pipeFds[1]);
    close(pipeFds[1]);
    std::optional<std::string> found;
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid > 0 && !found) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd watched{pipeFds[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
      char chunk[512];
      const ssize_t got = read(pipeFds[0], chunk, sizeof chunk);
      if (got <= 0) break;
      seen.append(chunk, static_cast<std::size_t>(got));
      for (std::size_t end; !found && (end = seen.find('\n')) != std::string::npos; seen.erase(0, end + 1)) {
        const std::string line = seen.substr(0, end);
        if (line.find(wanted) != std::string::npos) found = line;
      }
    }
    close(pipeFds[0]);
    if (toKeep) {
      Keep(pid);
    } else if (pid > 0) {
      Stop(pid);
    }
    return found;
  }

  // Starts `args` and waits (inotify, 10 s) for `file` to appear in the runtime folder.
  bool StartAndWaitForFile(const std::vector<std::string>& args, const std::string& file) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch, dir_.c_str(), IN_CREATE | IN_MOVED_TO);
    Keep(Spawn(args, -1, -1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool present = false;
    while (!(present = std::filesystem::exists(std::filesystem::path(dir_) / file))) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd watched{watch, POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
      char events[4096];
      while (read(watch, events, sizeof events) > 0) {
      }
    }
    close(watch);
    return present;
  }

  std::string dir_;
  std::string error_;
  std::vector<pid_t> started_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};

}  // namespace tavlin::testing
