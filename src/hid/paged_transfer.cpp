/*
 * Exchanges command packets with a device and splits longer transfers into them. ExchangePacket
 * seals the request, takes the lock the route picks, runs the exchange and turns the answer's
 * status byte into a status code. PagedWrite and PagedRead call it once per chunk, each with a
 * request whose offset and length come from PageRequest.
 */
#include "hid/paged_transfer.h"

#include <algorithm>
#include <mutex>

#include "hid/debug_log.h"
#include "hid/device_status.h"

namespace tavlin::hid {

namespace {

int Transact(DeviceConnection& connection, const CommandPacket& request, CommandPacket& response,
             bool quiet) {
  return quiet ? connection.ExchangeQuiet(request.bytes, response.bytes)
               : connection.Exchange(request.bytes, response.bytes);
}

int StatusOfAnswer(int transactionResult, const CommandPacket& response) {
  // A failed transaction is returned as it is. The status byte is only read once the exchange
  // succeeded.
  if (transactionResult != kStatusSuccess) return transactionResult;
  if (response.status() == kDeviceStatusFailed) return kStatusDeviceFailed;
  if (response.status() == kDeviceStatusRejected) return kStatusDeviceRejected;
  return kStatusSuccess;
}

size_t ChunkOf(const DeviceConnection& connection, const PagedTransfer& transfer) {
  const size_t chunk = transfer.chunk != 0 ? transfer.chunk : connection.payloadSize();
  // Clamping to at least 1 keeps the paging loops moving when the connection reports a payload
  // size of 0. The upper bound keeps each length within kMaxPayload, so the uint8_t cast in
  // PageRequest cannot lose bits.
  return std::clamp<size_t>(chunk, 1, kMaxPayload);
}

CommandPacket PageRequest(const PagedTransfer& transfer, size_t offset, size_t length) {
  // Only the low 16 bits travel: base 0xFFF0 with offset 0x20 sends 0x0010.
  const auto wireOffset = static_cast<uint16_t>((transfer.base + offset) & 0xFFFFu);
  return CommandPacket::Request(transfer.code, static_cast<uint8_t>(length), wireOffset);
}

int EmptyTransfer(const DeviceConnection& connection) {
  return connection.connected() ? kStatusSuccess : kStatusNotExchanged;
}

}  // namespace

int ExchangePacket(DeviceConnection& connection, CommandPacket& request, CommandPacket& response,
                   PacketRoute route) {
  // The request is sealed before any lock is taken, so the lock covers only the exchange itself.
  request.Seal();
  int result = kStatusNotExchanged;
  switch (route.lock) {
    case PacketLock::Command: {
      std::lock_guard lock(connection.commandLock());
      result = Transact(connection, request, response, route.quiet);
      break;
    }
    case PacketLock::Light: {
      std::lock_guard lock(connection.lightLock());
      result = Transact(connection, request, response, route.quiet);
      break;
    }
    case PacketLock::None:
      result = Transact(connection, request, response, route.quiet);
      break;
  }
  return StatusOfAnswer(result, response);
}

int PagedWrite(DeviceConnection& connection, const PagedTransfer& transfer, std::span<const uint8_t> data) {
  if (data.empty()) return EmptyTransfer(connection);
  const size_t chunk = ChunkOf(connection, transfer);
  for (size_t offset = 0; offset < data.size(); offset += chunk) {
    const size_t length = std::min(chunk, data.size() - offset);
    CommandPacket request = PageRequest(transfer, offset, length);
    request.SetPayload(data.subspan(offset, length));
    // While another transaction runs, the packet is skipped without an error and the loop goes on
    // with the next chunk.
    if (transfer.giveWayWhileBusy && connection.busy()) {
      DebugLog("放弃灯光数据");
      continue;
    }
    CommandPacket response;
    const int status = ExchangePacket(connection, request, response, transfer.route);
    if (status != kStatusSuccess) return status;
  }
  return kStatusSuccess;
}

int PagedRead(DeviceConnection& connection, const PagedTransfer& transfer, std::span<uint8_t> data) {
  if (data.empty()) return EmptyTransfer(connection);
  const size_t chunk = ChunkOf(connection, transfer);
  for (size_t offset = 0; offset < data.size(); offset += chunk) {
    const size_t length = std::min(chunk, data.size() - offset);
    CommandPacket request = PageRequest(transfer, offset, length);
    CommandPacket response;
    const int status = ExchangePacket(connection, request, response, transfer.route);
    if (status != kStatusSuccess) return status;
    // Each response fills data[offset, offset + length). For example, a 100-byte read in 56-byte
    // chunks takes packets of 56 and 44 bytes at offsets 0 and 56.
    std::copy_n(response.payload().begin(), length, data.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  return kStatusSuccess;
}

}  // namespace tavlin::hid
