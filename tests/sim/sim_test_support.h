#pragma once

// Helpers shared by the simulator's tests.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/packet.h"
#include "sim/scenario.h"

namespace tavlin::sim::test {

inline Packet Request(uint8_t code, uint8_t length = 0, uint16_t offset = 0,
                      std::vector<uint8_t> payload = {}) {
  Packet packet{};
  packet[0] = kCommandReportId;
  packet[3] = code;
  packet[4] = length;
  packet[5] = static_cast<uint8_t>(offset & 0xFF);
  packet[6] = static_cast<uint8_t>(offset >> 8);
  std::copy(payload.begin(), payload.end(), packet.begin() + kPayloadOffset);
  SealPacket(packet);
  return packet;
}

// The default products with no latency, for tests that do not care about time.
inline Scenario InstantScenario(Scenario scenario = DefaultScenario()) {
  for (ProductScenario& product : scenario.products) {
    product.cableLatency = std::chrono::milliseconds(0);
    product.receiverLatency = std::chrono::milliseconds(0);
  }
  return scenario;
}

}  // namespace tavlin::sim::test
