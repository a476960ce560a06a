// Keeps the equaliser's state file up to date while the program runs: a change is written once
// changes have rested for `quiet` (a slider drag makes one write, not dozens), on a thread of its
// own so that the UI never waits for the disk; what is still pending is written when this goes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/equaliser_bands.h"

namespace tavlin::audio {

class EqualiserStateSaver {
 public:
  static constexpr std::chrono::milliseconds kQuiet{700};

  explicit EqualiserStateSaver(std::filesystem::path file, std::chrono::milliseconds quiet = kQuiet);
  ~EqualiserStateSaver();
  EqualiserStateSaver(const EqualiserStateSaver&) = delete;
  EqualiserStateSaver& operator=(const EqualiserStateSaver&) = delete;

  // These settings are to be kept; the write waits until no change came for `quiet`.
  void Changed(const EqualiserSettings& settings);

 private:
  using Clock = std::chrono::steady_clock;
  void Run();
  // Writes what is pending, the lock released meanwhile; a failed write stays pending for the end.
  void WritePending(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path file_;
  const std::chrono::milliseconds quiet_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<EqualiserSettings> pending_;
  Clock::time_point due_ = Clock::time_point::max();
  bool stopping_ = false;
  std::thread thread_;  // started with the first change
};

}  // namespace tavlin::audio
