/*
 * Builds the 64-byte command frames: Request fills the header, SetPayload fills bytes 8-63, and
 * Seal must run last because the checksum covers bytes 3-63.
 */
#include "hid/command_packet.h"

#include <algorithm>

namespace tavlin::hid {

uint16_t PacketChecksum(std::span<const uint8_t, kPacketSize> bytes) {
  unsigned sum = 0;
  // Starting at 3 leaves the report ID and the checksum bytes out of their own sum; 61 bytes of at
  // most 255 cannot overflow unsigned.
  for (size_t i = 3; i < kPacketSize; ++i) sum += bytes[i];
  return static_cast<uint16_t>(sum & 0xFFFFu);
}

CommandPacket CommandPacket::Request(CommandCode code, uint8_t length, uint16_t offset) {
  CommandPacket packet;
  packet.bytes[0] = kCommandReportId;
  packet.bytes[3] = static_cast<uint8_t>(code);
  packet.bytes[4] = length;
  // Offset is stored little-endian: 0x0123 gives byte 5 = 0x23 and byte 6 = 0x01.
  packet.bytes[5] = static_cast<uint8_t>(offset & 0xFF);
  packet.bytes[6] = static_cast<uint8_t>(offset >> 8);
  return packet;
}

void CommandPacket::SetPayload(std::span<const uint8_t> data) {
  auto out = payload();
  const size_t n = std::min(data.size(), out.size());
  std::copy_n(data.begin(), n, out.begin());
  // Zeroing the tail keeps a shorter payload from leaving earlier bytes behind.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), uint8_t{0});
}

void CommandPacket::Seal() {
  const uint16_t sum = PacketChecksum(bytes);
  bytes[1] = static_cast<uint8_t>(sum & 0xFF);
  bytes[2] = static_cast<uint8_t>(sum >> 8);
}

}  // namespace tavlin::hid
