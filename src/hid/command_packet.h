#pragma once

// The 64-byte frame of every request and answer on a device's command interface:
//   0 report ID 0x04 | 1-2 checksum (LE) | 3 command | 4 length | 5-6 offset (LE) | 7 status | 8-63 payload

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavlin::hid {

inline constexpr size_t kPacketSize = 64;
inline constexpr uint8_t kCommandReportId = 0x04;
inline constexpr size_t kPayloadOffset = 8;
inline constexpr size_t kMaxPayload = kPacketSize - kPayloadOffset;  // 56

enum class CommandCode : uint8_t {
  BeginConfig = 0x01,
  EndConfig = 0x02,
  ReadDeviceInfo = 0x03,
  ReadConfig = 0x05,
  WriteConfig = 0x06,
  ReadKeyTable = 0x07,
  WriteKeyTable = 0x09,
  WriteLightTable = 0x0B,
  StreamLights = 0x12,
  WriteMacros = 0x15,
  WriteShootData = 0x17,
  ReadBlock = 0x1A,
  ReadLightPositions = 0x1B,
  EnterHostLightControl = 0x1C,
  QueryWirelessOnline = 0xAA,
};

// Status byte values the device uses for errors; anything else is success.
inline constexpr uint8_t kDeviceStatusFailed = 0xFF;
inline constexpr uint8_t kDeviceStatusRejected = 0xFE;
// Command byte of the receiver's answer when the wireless device cannot be reached.
inline constexpr uint8_t kReceiverNoDevice = 0xAA;

// Low 16 bits of the sum of bytes 3..63, as unsigned bytes.
uint16_t PacketChecksum(std::span<const uint8_t, kPacketSize> bytes);

struct CommandPacket {
  std::array<uint8_t, kPacketSize> bytes{};

  // A zero-filled request: report ID, command, length and offset set; checksum not yet computed.
  static CommandPacket Request(CommandCode code, uint8_t length = 0, uint16_t offset = 0);

  uint8_t command() const { return bytes[3]; }
  uint8_t length() const { return bytes[4]; }
  uint16_t offset() const { return static_cast<uint16_t>(bytes[5] | (bytes[6] << 8)); }
  uint8_t status() const { return bytes[7]; }
  uint16_t checksum() const { return static_cast<uint16_t>(bytes[1] | (bytes[2] << 8)); }

  std::span<uint8_t, kMaxPayload> payload() { return std::span(bytes).subspan<kPayloadOffset>(); }
  std::span<const uint8_t, kMaxPayload> payload() const { return std::span(bytes).subspan<kPayloadOffset>(); }

  // Copies at most 56 bytes into the payload; the rest of the payload stays zero.
  void SetPayload(std::span<const uint8_t> data);
  // Computes the checksum over bytes 3..63 and stores it in bytes 1-2. Call after every other change.
  void Seal();
};

}  // namespace tavlin::hid
