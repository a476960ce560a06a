#pragma once

// The seam between the HID layer and where reports come from: the kernel's hidraw nodes, or the simulator.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlin::hid {

// One HID interface node: a hidraw node, which carries every top-level collection of one USB interface.
struct HidNode {
  std::string node;  // "/dev/hidraw3", or a simulated node's name
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t interfaceNumber = 0;
  std::vector<uint8_t> reportDescriptor;
};

enum class IoStatus {
  Ok,
  TimedOut,
  Cancelled,  // Cancel() was called
  Gone,       // the node went away (POLLHUP/POLLERR, peer closed, unplugged)
  Failed,     // any other error
};

struct IoResult {
  IoStatus status = IoStatus::Failed;
  size_t bytes = 0;  // bytes of the report transferred when Ok
};

// An opened node. Used by at most one reader and one writer at a time; Cancel() may come from any thread.
class HidPort {
 public:
  virtual ~HidPort() = default;
  // Waits for the next input report (any report ID) and copies it, report ID first, into buffer.
  // No timeout waits until a report arrives, Cancel() or the node goes away.
  virtual IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) = 0;
  // Writes one output report, report ID first.
  virtual IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) = 0;
  // Wakes a blocked Read or Write at once (they return Cancelled); later calls return Cancelled too.
  virtual void Cancel() = 0;
};

struct HotplugEvent {
  enum class Kind { Added, Removed };
  Kind kind = Kind::Added;
  HidNode node;  // for Removed only `node.node` is meaningful
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  // Every HID node present now.
  virtual std::vector<HidNode> Enumerate() = 0;
  virtual std::unique_ptr<HidPort> Open(const std::string& node, bool write) = 0;
  // Readable (POLLIN) while hotplug events wait in TakeHotplugEvents(). Events are queued from the
  // backend's creation on, so an enumeration after creation misses nothing.
  virtual int HotplugFd() const = 0;
  virtual std::vector<HotplugEvent> TakeHotplugEvents() = 0;
  // True, once, when the hotplug source dropped events since the last call (the kernel's socket buffer
  // overran): what is present must be looked at again.
  virtual bool TakeHotplugLoss() { return false; }
};

}  // namespace tavlin::hid
