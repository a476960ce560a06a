#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace tavlin::app {

// The stop request of one worker: an eventfd that becomes readable when the worker must
// end, so a worker blocks on it together with its own descriptors (poll) or waits on it.
class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  int Fd() const { return fd_; }
  void Request();
  bool Requested() const;
  // Blocks until stop is requested or `timeout` passes; true when stop was requested.
  bool WaitFor(std::chrono::milliseconds timeout) const;

 private:
  int fd_ = -1;
};

// The main window's worker threads: 20 slots (0 device discovery, 1 audio capture, 8 lighting
// synchronisation). Stopping signals every worker first, so they end in parallel, then waits
// for each up to its bound. A worker that does not end in time is abandoned: it can no
// longer keep the process alive, and the caller ends the process without waiting for it.
class WorkerSlots {
 public:
  static constexpr int kSlotCount = 20;
  static constexpr std::chrono::milliseconds kStopBound{1000};
  using Work = std::function<void(const StopSignal& stop)>;

  WorkerSlots() = default;
  ~WorkerSlots();
  WorkerSlots(const WorkerSlots&) = delete;
  WorkerSlots& operator=(const WorkerSlots&) = delete;

  // Starts `work` in `slot`; false when the slot is out of range or busy.
  bool Start(int slot, Work work);
  bool IsRunning(int slot) const;
  // Stops every worker; returns the number of workers abandoned after `bound`.
  int StopAll(std::chrono::milliseconds bound = kStopBound);

 private:
  struct Slot;
  std::array<std::shared_ptr<Slot>, kSlotCount> slots_{};
};

}  // namespace tavlin::app
