#pragma once

// The building blocks of the generic commands: one packet exchanged under the right lock with the device's
// status byte turned into a status code, and transfers split into packets of the connection's payload size.

#include <cstddef>
#include <cstdint>
#include <span>

#include "hid/command_packet.h"
#include "hid/device_connection.h"

namespace tavlin::hid {

enum class PacketLock {
  Command,  // configuration commands
  Light,    // per-key light transfers, so they never wait behind a long configuration transfer
  None,     // the shooting-assist image
};

struct PacketRoute {
  PacketLock lock = PacketLock::Command;
  bool quiet = false;  // ExchangeQuiet: no logging, short receiver time-outs
};

// Seals the request, exchanges it and returns 1, the transaction's own failure, or -102 / -103 for a
// device status byte of 0xFF / 0xFE. The answer is left in `response`.
int ExchangePacket(DeviceConnection& connection, CommandPacket& request, CommandPacket& response,
                   PacketRoute route = {});

struct PagedTransfer {
  CommandCode code = CommandCode::ReadConfig;
  uint32_t base = 0;  // device offset of data[0]; packet offsets carry the low 16 bits of base + offset
  size_t chunk = 0;   // payload bytes per packet; 0 takes the connection's payload size
  PacketRoute route;
  bool giveWayWhileBusy = false;  // skip (and count as sent) a packet while another transaction runs
};

// Packet by packet, stopping at the first packet that does not succeed and returning its status.
// Earlier packets are not undone. An empty transfer sends nothing: 1 when connected, else 0.
int PagedWrite(DeviceConnection& connection, const PagedTransfer& transfer, std::span<const uint8_t> data);
int PagedRead(DeviceConnection& connection, const PagedTransfer& transfer, std::span<uint8_t> data);

}  // namespace tavlin::hid
