#pragma once

// Keeps the capture companion running for as long as the program listens: starts it, tells it to
// capture (commands 0, 3, 1), hands every message it sends to the program, restarts it shortly after it
// exits, and stops it when asked. The companion's death is seen through its pidfd and its messages through
// its channel, both waited on together with the stop descriptor: the thread sleeps until one of them
// speaks.
//
// Run() is the body of the program's audio capture worker; the Send calls may come from any thread.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "recorder/recorder_process.h"
#include "recorder/recorder_wire.h"

namespace tavlin::recorder {

struct RecorderWatchdogOptions {
  std::filesystem::path program = CompanionBesideExecutable();
  // How long a dead companion (or one that cannot be started) waits before the next start.
  std::chrono::milliseconds restartDelay{500};
  // Shutdown: how long the companion has to end when asked, then after SIGTERM.
  std::chrono::milliseconds askedToEnd{400};
  std::chrono::milliseconds terminated{300};
};

class RecorderWatchdog {
 public:
  // On the watchdog's thread: a message from the companion; a start that failed (once per run of
  // failures: the first failure after a successful start, or the very first).
  using MessageHandler = std::function<void(const Message&)>;
  using StartFailedHandler = std::function<void()>;

  RecorderWatchdog(RecorderWatchdogOptions options, MessageHandler onMessage, StartFailedHandler onStartFailed);

  // Runs until `stopFd` becomes readable, then stops the companion (bounded by the options' waits).
  void Run(int stopFd);

  // Any thread. False when no companion listens or it has no room.
  bool SendCommand(int32_t command, int32_t value = 0);
  // The audio style's colour levels (0-9); green 0 is sent as 1. Kept, and sent again to every companion
  // started later.
  bool SendStyleColour(int red, int green, int blue);

  // The running companion's process id, 0 when none.
  pid_t companionPid() const { return companionPid_.load(); }

 private:
  bool StartCompanion();
  // Reads every waiting message; false when the channel closed.
  bool DrainChannel();
  // Waits up to `delay` for the stop descriptor; true when stop was asked.
  static bool WaitForStop(int stopFd, std::chrono::milliseconds delay);

  RecorderWatchdogOptions options_;
  MessageHandler onMessage_;
  StartFailedHandler onStartFailed_;
  RecorderProcess process_;
  std::mutex channelMutex_;  // held while the channel is written or closed
  std::atomic<pid_t> companionPid_{0};
  bool failureReported_ = false;
  std::optional<std::array<int32_t, kStyleValueCount>> styleColour_;  // guarded by channelMutex_
};

}  // namespace tavlin::recorder
