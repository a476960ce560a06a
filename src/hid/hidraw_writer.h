#pragma once

// The writing half of a hidraw port. write() on a hidraw node may block in the USB stack for seconds
// whatever O_NONBLOCK says (a SET_REPORT to a device that does not answer), so reports are written on a
// thread of the port's own while the caller waits with its time-out and can be cancelled. A write still
// inside the kernel when the port goes is left to finish on its own; nothing waits behind it.

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "hid/hid_backend.h"

namespace tavlin::hid {

class HidrawWriter {
 public:
  using Deadline = std::chrono::steady_clock::time_point;
  // Writes one report, waiting for the node no longer than the deadline (the kernel may still overrun it).
  using WriteFunction = std::function<IoResult(std::span<const uint8_t> report, Deadline deadline)>;

  explicit HidrawWriter(WriteFunction write);
  ~HidrawWriter();
  HidrawWriter(const HidrawWriter&) = delete;
  HidrawWriter& operator=(const HidrawWriter&) = delete;

  // One caller at a time. TimedOut when the report was not written in time (a report not yet handed to
  // the kernel by then is withdrawn); Cancelled once Cancel() was called.
  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout);
  // Wakes a waiting Write at once; later writes return Cancelled. Any thread.
  void Cancel();

 private:
  struct State;
  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
  std::thread thread_;  // started by the first write
};

}  // namespace tavlin::hid
