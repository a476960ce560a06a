#pragma once

// A simulated hidraw node: one USB interface of a plugged product. Every port opened on it receives
// every input report it sends, as hidraw gives each open file its own copy.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "hid/hid_backend.h"
#include "hid/report_descriptor.h"
#include "sim/sim_device.h"

namespace tavlin::sim {

using SimClock = std::chrono::steady_clock;

// The input reports waiting for one opened port. A report becomes readable at its arrival time, so
// latency is a deadline, not a sleep.
class PortQueue {
 public:
  // Like the kernel's per-reader buffer: the oldest reports are dropped beyond this.
  static constexpr size_t kCapacity = 64;

  void Push(std::vector<uint8_t> report, SimClock::time_point arrival);
  void Cancel();
  void MarkGone();
  hid::IoResult Pop(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout);
  // Waits until `done` (a report's time on the wire); Ok then, else Cancelled, Gone or TimedOut.
  hid::IoStatus WaitTransfer(SimClock::time_point done, std::chrono::milliseconds timeout);

 private:
  struct Pending {
    SimClock::time_point arrival;
    std::vector<uint8_t> bytes;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Pending> reports_;
  bool cancelled_ = false;
  bool gone_ = false;
};

class SimNode {
 public:
  SimNode(hid::HidNode info, std::optional<hid::ReportDescriptor> descriptor, Connection connection,
          std::shared_ptr<SimDevice> device, std::function<void()> unplug);

  const hid::HidNode& info() const { return info_; }
  const std::optional<hid::ReportDescriptor>& descriptor() const { return descriptor_; }
  Connection connection() const { return connection_; }
  SimDevice& device() const { return *device_; }

  // A new reader; nullptr once the node is gone.
  std::shared_ptr<PortQueue> Attach();
  // Sends an input report to every open port, readable from `arrival` on.
  void Broadcast(std::span<const uint8_t> report, SimClock::time_point arrival);
  void MarkGone();
  // Asks the backend to pull the product out (a fault); called with no lock held.
  void RequestUnplug() const {
    if (unplug_) unplug_();
  }

 private:
  const hid::HidNode info_;
  const std::optional<hid::ReportDescriptor> descriptor_;
  const Connection connection_;
  const std::shared_ptr<SimDevice> device_;
  const std::function<void()> unplug_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<PortQueue>> ports_;
  bool gone_ = false;
};

// An opened simulated node.
class SimPort final : public hid::HidPort {
 public:
  SimPort(std::shared_ptr<SimNode> node, std::shared_ptr<PortQueue> queue, bool write);
  hid::IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  hid::IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) override;
  void Cancel() override;

 private:
  std::shared_ptr<SimNode> node_;
  std::shared_ptr<PortQueue> queue_;
  bool write_;
};

}  // namespace tavlin::sim
