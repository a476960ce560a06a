#pragma once

// One run of the capture companion: the program started with the companion end of a new socket pair as
// its descriptor 3, a pidfd that becomes readable when it exits (no polling for its death), and the
// program's end of the channel. Stopping asks first (commands 2, 4, 5), then SIGTERM, then SIGKILL, each
// with a bounded wait.

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace tavlin::recorder {

inline constexpr const char* kCompanionName = "tavlin-light-recorder";
inline constexpr int kCompanionChannelFd = 3;

// The companion beside the running executable (the build tree and the installed bin folder alike).
std::filesystem::path CompanionBesideExecutable();

class RecorderProcess {
 public:
  RecorderProcess() = default;
  ~RecorderProcess();
  RecorderProcess(const RecorderProcess&) = delete;
  RecorderProcess& operator=(const RecorderProcess&) = delete;

  // Starts `program`; false (nothing running) when it cannot be started.
  bool Start(const std::filesystem::path& program);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Readable once the companion has exited.
  int exitFd() const { return pidFd_; }
  int channelFd() const { return channelFd_; }

  // After exitFd became readable: collects the companion and closes both descriptors.
  void Reap();
  // Asks the companion to end, then ends it: commands 2, 4, 5 and up to `asked` for it to exit, SIGTERM
  // and up to `terminated`, then SIGKILL. Returns once it is collected.
  void Stop(std::chrono::milliseconds asked, std::chrono::milliseconds terminated);
  // The channel alone, closed (the caller no longer listens); the process is left to Stop or Reap.
  void CloseChannel();

 private:
  // Whether the companion exited within `timeout`.
  bool WaitForExit(std::chrono::milliseconds timeout) const;

  pid_t pid_ = 0;
  int pidFd_ = -1;
  int channelFd_ = -1;
};

}  // namespace tavlin::recorder
