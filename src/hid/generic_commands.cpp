/*
 * Implements the family's commands over a DeviceConnection. Single-packet commands build one
 * request and go through ExchangePacket. Multi-packet commands fill a PagedTransfer and hand it to
 * PagedRead or PagedWrite: command code, device base offset, and optionally chunk size, lock route
 * and give-way flag. Key table and light position sizes come from the connection's dataSize and
 * are checked against the caller's buffer before anything is sent. Besides the code and base,
 * writes differ mainly in the lock they take.
 */
#include "hid/generic_commands.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "hid/device_status.h"
#include "hid/paged_transfer.h"

namespace tavlin::hid {

namespace {

constexpr auto kPauseBeforeEndConfig = std::chrono::milliseconds(10);
constexpr size_t kShootDataChunk = 56;
constexpr size_t kKeyTableBytesPerLight = 3;  // a key table entry is three bytes, a light position one
constexpr uint8_t kWirelessDeviceAnswers = 0xFF;

// The response is thrown away; callers of these commands need only the status.
int SinglePacket(DeviceConnection& connection, CommandCode code, PacketLock lock = PacketLock::Command) {
  CommandPacket request = CommandPacket::Request(code);
  CommandPacket response;
  return ExchangePacket(connection, request, response, {lock, false});
}

// Chunk, route and the other fields keep PagedTransfer's defaults; callers adjust them afterwards.
PagedTransfer Paged(CommandCode code, uint32_t base = 0) {
  PagedTransfer transfer;
  transfer.code = code;
  transfer.base = base;
  return transfer;
}

}  // namespace

int BeginConfig(DeviceConnection& connection) { return SinglePacket(connection, CommandCode::BeginConfig); }

int EndConfig(DeviceConnection& connection) {
  // Skipped when not connected, since the exchange then only reports that nothing was exchanged
  // and the pause would just delay it.
  if (connection.connected()) std::this_thread::sleep_for(kPauseBeforeEndConfig);
  return SinglePacket(connection, CommandCode::EndConfig);
}

int ReadDeviceInfo(DeviceConnection& connection, DeviceInfoBlock& info) {
  return PagedRead(connection, Paged(CommandCode::ReadDeviceInfo), info);
}

int ReadConfig(DeviceConnection& connection, std::span<uint8_t> data, uint32_t base) {
  return PagedRead(connection, Paged(CommandCode::ReadConfig, base), data);
}

int WriteConfig(DeviceConnection& connection, std::span<const uint8_t> data, uint32_t base) {
  return PagedWrite(connection, Paged(CommandCode::WriteConfig, base), data);
}

int ReadKeyTable(DeviceConnection& connection, std::span<uint8_t> data) {
  const size_t size = connection.dataSize();
  if (data.size() < size) return kStatusNotExchanged;
  // Exactly dataSize bytes are read, so the tail of a longer buffer is left untouched.
  return PagedRead(connection, Paged(CommandCode::ReadKeyTable), data.first(size));
}

int WriteKeyTable(DeviceConnection& connection, std::span<const uint8_t> data, int page) {
  // The page is checked before the size, so a bad page gives -201 even when the buffer is also too
  // short.
  if (page != 0) return kStatusBadKeyTablePage;
  const size_t size = connection.dataSize();
  if (data.size() < size) return kStatusNotExchanged;
  return PagedWrite(connection, Paged(CommandCode::WriteKeyTable), data.first(size));
}

int WriteLightTable(DeviceConnection& connection, std::span<const uint8_t> data, uint32_t slot,
                    uint32_t slotSize) {
  // The device offset is slot times slotSize, multiplied in 32 bits; e.g. slot 2 with 384-byte
  // slots starts at 768.
  PagedTransfer transfer = Paged(CommandCode::WriteLightTable, slot * slotSize);
  transfer.route.lock = PacketLock::Light;
  return PagedWrite(connection, transfer, data);
}

int StreamLights(DeviceConnection& connection, std::span<const uint8_t> data) {
  PagedTransfer transfer = Paged(CommandCode::StreamLights);
  transfer.route = {PacketLock::Light, true};
  // With this set, a packet is skipped instead of waiting while another transaction runs, so
  // streaming does not queue behind other commands.
  transfer.giveWayWhileBusy = true;
  return PagedWrite(connection, transfer, data);
}

int WriteMacros(DeviceConnection& connection, std::span<const uint8_t> data) {
  return PagedWrite(connection, Paged(CommandCode::WriteMacros), data);
}

int WriteShootData(DeviceConnection& connection, std::span<const uint8_t> data) {
  PagedTransfer transfer = Paged(CommandCode::WriteShootData);
  // Fixed 56-byte packets replace the connection's payload size, and no packet lock is taken.
  transfer.chunk = kShootDataChunk;
  transfer.route.lock = PacketLock::None;
  return PagedWrite(connection, transfer, data);
}

int ReadBlock(DeviceConnection& connection, std::span<uint8_t> data, uint16_t offset) {
  // The length travels as one byte of the request and must fit in a single response payload.
  if (data.size() > kMaxPayload) return kStatusNotExchanged;
  CommandPacket request =
      CommandPacket::Request(CommandCode::ReadBlock, static_cast<uint8_t>(data.size()), offset);
  CommandPacket response;
  const int status = ExchangePacket(connection, request, response);
  // Copied only on success, so a failed read leaves the caller's buffer as it was.
  if (status == kStatusSuccess) std::copy_n(response.payload().begin(), data.size(), data.begin());
  return status;
}

int ReadLightPositions(DeviceConnection& connection, std::span<uint8_t> data) {
  // One light position byte per three-byte key table entry; e.g. a dataSize of 378 gives 126
  // bytes.
  const size_t size = connection.dataSize() / kKeyTableBytesPerLight;
  if (data.size() < size) return kStatusNotExchanged;
  return PagedRead(connection, Paged(CommandCode::ReadLightPositions), data.first(size));
}

int EnterHostLightControl(DeviceConnection& connection) {
  return SinglePacket(connection, CommandCode::EnterHostLightControl);
}

bool QueryWirelessOnline(DeviceConnection& connection) {
  // Over the cable there is no receiver to ask, so the device counts as online without any packet
  // being sent.
  if (!connection.viaReceiver()) return true;
  CommandPacket request = CommandPacket::Request(CommandCode::QueryWirelessOnline);
  CommandPacket response;
  // ExchangePacket already turns 0xFF / 0xFE status bytes into failures.
  if (ExchangePacket(connection, request, response) != kStatusSuccess) return false;
  // The first payload byte tells whether the wireless device answered; any other value counts as
  // offline.
  return response.payload()[0] == kWirelessDeviceAnswers;
}

}  // namespace tavlin::hid
