#pragma once

// The reports exchanged with one simulated product, newest last, bounded.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/sim_types.h"

namespace tavlin::sim {

enum class Direction : uint8_t { HostToDevice, DeviceToHost };

struct LoggedReport {
  std::chrono::steady_clock::time_point time;
  Connection connection = Connection::Cable;
  Direction direction = Direction::HostToDevice;
  std::vector<uint8_t> bytes;
};

class PacketLog {
 public:
  // Older entries are dropped beyond this, so a long demonstration run does not grow without end.
  static constexpr size_t kCapacity = 4096;

  void Add(Connection connection, Direction direction, std::vector<uint8_t> bytes);
  std::vector<LoggedReport> Entries() const { return {entries_.begin(), entries_.end()}; }
  void Clear() { entries_.clear(); }

 private:
  std::deque<LoggedReport> entries_;
};

}  // namespace tavlin::sim
