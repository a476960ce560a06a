/*
 * Appends each report stamped with the steady clock, dropping the oldest first once the log is
 * full.
 */
#include "sim/packet_log.h"

namespace tavlin::sim {

void PacketLog::Add(Connection connection, Direction direction, std::vector<uint8_t> bytes) {
  if (entries_.size() == kCapacity) entries_.pop_front();
  entries_.push_back({std::chrono::steady_clock::now(), connection, direction, std::move(bytes)});
}

}  // namespace tavlin::sim
