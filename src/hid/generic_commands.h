#pragma once

// The commands every device of the family understands. Each returns a status code (device_status.h):
// 1 success, 0 nothing exchanged, -1 not written, -101 wireless device out of reach, -102 / -103 device
// error status, -201 bad key table page. Multi-packet commands are split by the connection's payload
// size and stop at the first failing packet. A buffer too short for what the command must transfer
// returns 0 and sends nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hid/device_connection.h"

namespace tavlin::hid {

inline constexpr size_t kDeviceInfoSize = 34;
using DeviceInfoBlock = std::array<uint8_t, kDeviceInfoSize>;

// 0x01: opens a configuration session.
int BeginConfig(DeviceConnection& connection);
// 0x02: closes it; pauses 10 ms first so the device has finished with the last write.
int EndConfig(DeviceConnection& connection);
// 0x03: the 34-byte device information block.
int ReadDeviceInfo(DeviceConnection& connection, DeviceInfoBlock& info);
// 0x05 / 0x06: data.size() bytes of the settings area from device offset `base`.
int ReadConfig(DeviceConnection& connection, std::span<uint8_t> data, uint32_t base);
int WriteConfig(DeviceConnection& connection, std::span<const uint8_t> data, uint32_t base);
// 0x07: `dataSize` bytes of the key table into data (at least that long).
int ReadKeyTable(DeviceConnection& connection, std::span<uint8_t> data);
// 0x09: `dataSize` bytes of the key table from data; only page 0 exists (-201 otherwise, nothing sent).
int WriteKeyTable(DeviceConnection& connection, std::span<const uint8_t> data, int page);
// 0x0B: a per-key light table into slot `slot` of `slotSize` bytes; under the light lock.
int WriteLightTable(DeviceConnection& connection, std::span<const uint8_t> data, uint32_t slot,
                    uint32_t slotSize);
// 0x12: live per-key colours; quiet, under the light lock, and a packet is skipped (counted as sent)
// while another transaction is in progress.
int StreamLights(DeviceConnection& connection, std::span<const uint8_t> data);
// 0x15: the macro image.
int WriteMacros(DeviceConnection& connection, std::span<const uint8_t> data);
// 0x17: the shooting-assist image, always in 56-byte packets and without the command lock.
int WriteShootData(DeviceConnection& connection, std::span<const uint8_t> data);
// 0x1A: one packet reading data.size() (at most 56) bytes at `offset`.
int ReadBlock(DeviceConnection& connection, std::span<uint8_t> data, uint16_t offset);
// 0x1B: one light index per key position, `dataSize` / 3 bytes.
int ReadLightPositions(DeviceConnection& connection, std::span<uint8_t> data);
// 0x1C: hands the lights to the host.
int EnterHostLightControl(DeviceConnection& connection);
// 0xAA: over the cable always true, without sending. Through the receiver: whether the wireless
// device answers.
bool QueryWirelessOnline(DeviceConnection& connection);

}  // namespace tavlin::hid
