/*
 * Runs a PipeWire server for tests in a temporary runtime folder and acts on it through the pw-cli
 * and pw-dump programs. The constructor makes the folder and points this process's clients at it.
 * Start then writes a configuration whose last exec step touches a ready file, and waits for
 * whichever comes first: that file, the server's exit, or a 10 s deadline. Stop ends the server
 * and reaps it, after which Start may run again in the same folder. failure_ holds why the last
 * start failed.
 */
#include "private_pipewire.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// posix_spawnp gets this environment, so the children inherit the XDG_RUNTIME_DIR that
// PointClientsAt set.
extern char** environ;

namespace tavlin::audio::testing {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(3);
constexpr const char* kReadyFile = "ready";

std::filesystem::path MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-pipewire-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern ends up holding the created folder's name; an
  // empty path tells the constructor that it failed.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The server's whole world: the native protocol, client nodes, links, and the null sink as the
// headset (it drives the graph). After everything is loaded it touches the ready file.
std::string Configuration(const std::filesystem::path& folder) {
  // Setting the default, min and max quantum all to 1024 keeps the graph's period fixed at 1024
  // frames at 48000 Hz.
  return R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    default.clock.rate = 48000
    default.clock.quantum = 1024
    default.clock.min-quantum = 1024
    default.clock.max-quantum = 1024
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.*       = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-access }
]
context.objects = [
    { factory = adapter
      args = { factory.name = support.null-audio-sink
               node.name = )" + std::string(PrivatePipewire::kHeadsetSink) + R"(
               media.class = Audio/Sink
               audio.position = [ FL FR ]
               audio.rate = 48000
               node.driver = true
               api.alsa.pcm.card = )" + std::to_string(PrivatePipewire::kHeadsetCard) + R"(
               adapter.auto-port-config = { mode = dsp monitor = true position = preserve } } }
]
context.exec = [ { path = "/bin/touch" args = ")" + (folder / kReadyFile).string() + R"(" } ]
)";
}

// Runs a program to its end; its standard output goes to `output` when given. True when it exits 0.
bool RunProgram(std::vector<std::string> args, const std::filesystem::path& output = "/dev/null") {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is redirected; standard error stays with this process.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives -1 when pidfd_open fails; Start then polls only the inotify watch, and Stop sends SIGKILL
// at once.
int PidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Clients look for the server's socket under XDG_RUNTIME_DIR; both PipeWire variables are removed
// so that neither can send them elsewhere.
void PointClientsAt(const std::filesystem::path& folder) {
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::unsetenv("PIPEWIRE_RUNTIME_DIR");
  ::unsetenv("PIPEWIRE_REMOTE");
}

}  // namespace

PrivatePipewire::PrivatePipewire() : folder_(MakeFolder()) {
  if (folder_.empty()) {
    // Start is not run, so failure_ keeps this reason and pid_ stays -1.
    failure_ = "no temporary folder";
    return;
  }
  PointClientsAt(folder_);
  Start();
}

void PrivatePipewire::Start() {
  failure_.clear();
  std::error_code ignored;
  // A ready file left from an earlier run would never raise IN_CREATE, because touch only updates
  // it, so Start would wait out the whole deadline.
  std::filesystem::remove(folder_ / kReadyFile, ignored);
  const auto config = folder_ / "test.conf";
  std::ofstream(config) << Configuration(folder_);
  // The watch is set before the spawn, so a ready file that appears quickly is not missed.
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, folder_.c_str(), IN_CREATE) < 0) {
    failure_ = "inotify unavailable";
    if (watch >= 0) close(watch);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (folder_ / "pipewire.log").string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  char* argv[] = {const_cast<char*>("pipewire"), const_cast<char*>("-c"), const_cast<char*>(config.c_str()),
                  nullptr};
  // pid_ is reset because its value is not defined when the spawn fails.
  if (posix_spawnp(&pid_, "pipewire", &actions, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ < 0) {
    failure_ = "the pipewire program could not be started";
    close(watch);
    return;
  }
  pidFd_ = PidFd(pid_);
  // Wait for the ready file, the server's end or the deadline, whichever comes first.
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  bool ready = false;
  while (!ready && failure_.empty()) {
    pollfd fds[2] = {{watch, POLLIN, 0}, {pidFd_, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(fds, pidFd_ >= 0 ? 2 : 1, static_cast<int>(left.count())) <= 0) {
      failure_ = "pipewire did not get ready within 10 s";
    } else if (fds[1].revents) {
      failure_ = "pipewire exited at start (see its log in " + log + ")";
    } else {
      alignas(inotify_event) char buffer[4096];
      const ssize_t length = read(watch, buffer, sizeof buffer);
      // Each event is a header plus event->len name bytes, so the offset moves on by both. The
      // server's own log, created after the watch was set, gives one such event, which is read and
      // skipped.
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        if (event->len && std::string(event->name) == kReadyFile) ready = true;
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }
  close(watch);
}

void PrivatePipewire::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    pollfd fd{pidFd_, POLLIN, 0};
    const int waitMs = static_cast<int>(std::chrono::milliseconds(kStopTimeout).count());
    // The server gets 3000 ms to end after SIGTERM; after that, or with no pidfd, it gets SIGKILL.
    if (pidFd_ < 0 || poll(&fd, 1, waitMs) <= 0) kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // With pid_ at -1, a second Stop does nothing. This matters because the destructor calls Stop
  // even after a test has stopped the server.
  pid_ = -1;
  if (pidFd_ >= 0) close(pidFd_);
  pidFd_ = -1;
}

std::string PrivatePipewire::AddSink(int card, const std::string& name) {
  // object.linger keeps the node alive after pw-cli's own client disconnects once the command
  // ends.
  const std::string props = "{ factory.name = support.null-audio-sink node.name = " + name +
                            " media.class = Audio/Sink audio.position = [ FL FR ] audio.rate = 48000"
                            " node.driver = true object.linger = true api.alsa.pcm.card = " +
                            std::to_string(card) + " }";
  return RunProgram({"pw-cli", "create-node", "adapter", props}) ? "" : "pw-cli create-node failed";
}

std::string PrivatePipewire::DropClientOf(const std::string& nodeName) {
  const auto dump = folder_ / "dump.json";
  if (!RunProgram({"pw-dump"}, dump)) return "pw-dump failed";
  Json::Value objects;
  std::ifstream in(dump);
  if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &objects, nullptr)) return "pw-dump gave no JSON";
  // pw-dump gives a JSON array; the first Node object whose node.name matches supplies the
  // client.id that is destroyed.
  for (const Json::Value& object : objects) {
    const Json::Value& props = object["info"]["props"];
    if (object["type"].asString() != "PipeWire:Interface:Node" || props["node.name"].asString() != nodeName) continue;
    const std::string client = std::to_string(props["client.id"].asInt());
    return RunProgram({"pw-cli", "destroy", client}) ? "" : "pw-cli destroy failed";
  }
  return "no node " + nodeName;
}

PrivatePipewire::~PrivatePipewire() {
  Stop();
  std::error_code ignored;
  // After a failed start the folder is kept, so the log named in failure_ can still be read.
  if (!folder_.empty() && failure_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// Nothing listens in the fresh folder, so every client connection fails there.
NoPipewire::NoPipewire() : folder_(MakeFolder()) { PointClientsAt(folder_); }

NoPipewire::~NoPipewire() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace tavlin::audio::testing
