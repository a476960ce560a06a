#pragma once

// The 64-byte command report as the firmware sees it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavlin::sim {

inline constexpr size_t kPacketSize = 64;
using Packet = std::array<uint8_t, kPacketSize>;

inline constexpr uint8_t kCommandReportId = 0x04;
inline constexpr size_t kMaxPayload = 56;
inline constexpr size_t kPayloadOffset = 8;

inline constexpr uint8_t kStatusOk = 0x01;
inline constexpr uint8_t kStatusRejected = 0xFE;  // the request does not fit (e.g. an oversized macro image)
inline constexpr uint8_t kStatusError = 0xFF;     // bad checksum, unknown command, bad offset or length

// The low 16 bits of the sum of bytes 3-63.
inline uint16_t PacketChecksum(std::span<const uint8_t, kPacketSize> packet) {
  unsigned sum = 0;
  for (size_t i = 3; i < kPacketSize; ++i) sum += packet[i];
  return static_cast<uint16_t>(sum & 0xFFFFu);
}

inline void SealPacket(Packet& packet) {
  const uint16_t sum = PacketChecksum(packet);
  packet[1] = static_cast<uint8_t>(sum & 0xFF);
  packet[2] = static_cast<uint8_t>(sum >> 8);
}

inline uint16_t PacketOffset(const Packet& packet) {
  return static_cast<uint16_t>(packet[5] | (packet[6] << 8));
}

}  // namespace tavlin::sim
