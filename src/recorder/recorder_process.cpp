/*
 * Launches the capture companion with one end of a SEQPACKET socket pair as its descriptor 3,
 * keeps the other end as the channel, and watches for its exit through a pidfd. Start builds the
 * pair, spawns the program and stores pid, pidfd and channel. Stop sends the three ending
 * commands, waits on the pidfd and escalates to signals, then Reap collects the process and closes
 * both descriptors. running() rests on pid_, which only Reap sets back to 0.
 */
#include "recorder/recorder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "recorder/recorder_wire.h"

extern char** environ;

namespace tavlin::recorder {
namespace {

// Above the descriptors a child is given, so that placing it at 3 is always a real dup2 (which clears
// close-on-exec), never a no-op on a descriptor that stays close-on-exec.
constexpr int kSpareFdFloor = 10;

int OpenPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

// When /proc/self/exe cannot be read, the bare name is returned, and posix_spawn then resolves it
// against the working directory.
std::filesystem::path CompanionBesideExecutable() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kCompanionName;
  return executable.parent_path() / kCompanionName;
}

RecorderProcess::~RecorderProcess() {
  // With both waits at 0 there is no grace: one check, SIGTERM, one check, SIGKILL, then
  // collection.
  if (running()) Stop(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
  CloseFd(channelFd_);
}

bool RecorderProcess::Start(const std::filesystem::path& program) {
  if (running()) return true;
  std::array<int, 2> pair{-1, -1};
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair.data()) != 0) return false;
  // The copy stays close-on-exec, so only descriptor 3 reaches the child; the original is closed
  // at once.
  int companionEnd = fcntl(pair[1], F_DUPFD_CLOEXEC, kSpareFdFloor);
  close(pair[1]);
  if (companionEnd < 0) {
    close(pair[0]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, companionEnd, kCompanionChannelFd);
  const std::string path = program.string();
  const std::string channelArgument = "--channel-fd=" + std::to_string(kCompanionChannelFd);
  // argv is the program path and "--channel-fd=3"; the environment is passed on unchanged.
  std::array<char*, 3> argv{const_cast<char*>(path.c_str()), const_cast<char*>(channelArgument.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent never uses the companion end, so the only copy left open is the child's.
  close(companionEnd);
  if (spawned != 0) {
    close(pair[0]);
    return false;
  }
  pid_ = pid;
  pidFd_ = OpenPidFd(pid);
  channelFd_ = pair[0];
  if (pidFd_ < 0) {
    // Without a pidfd its death could not be watched: do not keep it.
    Stop(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    return false;
  }
  return true;
}

void RecorderProcess::Reap() {
  if (!running()) return;
  int status = 0;
  // A blocking wait, retried when a signal interrupts it; after exitFd is readable it returns at
  // once.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  CloseFd(pidFd_);
  CloseFd(channelFd_);
}

void RecorderProcess::CloseChannel() { CloseFd(channelFd_); }

bool RecorderProcess::WaitForExit(std::chrono::milliseconds timeout) const {
  if (pidFd_ < 0) return false;
  pollfd watched{pidFd_, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The remaining time is recomputed on each pass, so an interrupted poll does not restart the
    // full timeout; a 0 ms timeout checks exactly once.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = poll(&watched, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

void RecorderProcess::Stop(std::chrono::milliseconds asked, std::chrono::milliseconds terminated) {
  if (!running()) return;
  // Send results are ignored: a full or closed channel just falls through to the timed waits and
  // the signals.
  for (const int32_t command : {kCaptureOff, kForgetStyle, kQuit}) SendCommand(channelFd_, command);
  if (!WaitForExit(asked)) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(terminated)) kill(pid_, SIGKILL);
  }
  // Even after SIGKILL, Reap waits without a bound until the process is collected.
  Reap();
}

}  // namespace tavlin::recorder
