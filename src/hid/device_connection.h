#pragma once

// A device's command connection: its two command channels (cable and wireless receiver), the locks that
// serialise exchanges on them, and the transaction that writes one request and waits for its answer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "hid/hid_backend.h"
#include "hid/hid_channel.h"
#include "hid/report_descriptor.h"
#include "hid/ticket_lock.h"

namespace tavlin::hid {

enum class CommandLink { Cable, Receiver };

class DeviceConnection {
 public:
  static constexpr uint16_t kMaxDataSize = 512;
  static constexpr uint8_t kCablePayloadSize = 56;
  static constexpr uint8_t kReceiverPayloadSize = 24;
  // Write and per-read time-outs.
  static constexpr int kCableTimeoutMs = 1000;
  static constexpr int kReceiverTimeoutMs = 5000;
  static constexpr int kQuietReceiverTimeoutMs = 500;  // light streaming gives up sooner
  // SetConnectionKind value of a product reached through its receiver.
  static constexpr int kReceiverKind = 2;

  DeviceConnection() = default;
  DeviceConnection(const DeviceConnection&) = delete;
  DeviceConnection& operator=(const DeviceConnection&) = delete;
  ~DeviceConnection();

  // Opens the command channel of `link` on the port and marks the connection connected through it.
  // Waits for a transaction in progress to end first, so no exchange straddles the change. A missing
  // port leaves the connection disconnected and returns false. Payload size is left to SetConnectionKind.
  bool Connect(CommandLink link, std::unique_ptr<HidPort> port, TopLevelCollection collection,
               std::string path);
  // Clears `connected` and closes both command channels; a transaction blocked on one returns at once.
  void Disconnect();

  // Kind 2 (receiver): `viaReceiver`, 24 payload bytes per packet; any other kind: cable, 56 bytes.
  void SetConnectionKind(int kind);
  // Size of key table transfers; refused (false, unchanged) above 512.
  bool SetDataSize(size_t size);

  // One transaction: writes the request (cut or zero-filled to 64 bytes) and reads at most twice for the
  // answer to its command. Result: 1 answered, 0 not connected or no answer, -1 not written, -101 the
  // receiver says the wireless device is out of reach. The last report read is copied into `response`.
  // Logs both packets at debug level.
  int Exchange(std::span<const uint8_t> request, std::span<uint8_t> response, size_t* bytesRead = nullptr);
  // The same without logging and with 500 ms receiver time-outs; used by light streaming.
  int ExchangeQuiet(std::span<const uint8_t> request, std::span<uint8_t> response,
                    size_t* bytesRead = nullptr);

  // Writes one output report of its own length on the cable channel and waits for no answer (the
  // headset's light reports). 1 written; 0 not connected or not written within `timeoutMs`.
  int SendOutputReport(std::span<const uint8_t> report, int timeoutMs);

  // Safe to read from any thread.
  bool busy() const { return transactionsInFlight_.load(std::memory_order_acquire) > 0; }
  bool connected() const { return connected_.load(std::memory_order_acquire); }
  bool viaReceiver() const { return viaReceiver_.load(std::memory_order_acquire); }
  uint8_t payloadSize() const { return payloadSize_.load(std::memory_order_acquire); }
  uint16_t dataSize() const { return dataSize_.load(std::memory_order_acquire); }

  // Held by a generic command around each packet exchange; not recursive.
  TicketLock& commandLock() { return commandLock_; }
  // Held instead of commandLock by the per-key light transfers; not recursive.
  TicketLock& lightLock() { return lightLock_; }

  const HidChannel& cableChannel() const { return cableChannel_; }
  const HidChannel& receiverChannel() const { return receiverChannel_; }

 private:
  int Transact(std::span<const uint8_t> request, std::span<uint8_t> response, size_t* bytesRead, bool quiet);
  HidChannel& ChannelOf(CommandLink link) {
    return link == CommandLink::Receiver ? receiverChannel_ : cableChannel_;
  }

  std::atomic<uint16_t> dataSize_{kMaxDataSize};
  // Transactions in progress; `busy` while any is.
  std::atomic<int> transactionsInFlight_{0};
  std::atomic<bool> connected_{false};
  HidChannel cableChannel_;
  HidChannel receiverChannel_;
  TicketLock transactionLock_;  // one write+read phase at a time, and channel (re)opening
  TicketLock commandLock_;
  TicketLock lightLock_;
  std::atomic<bool> viaReceiver_{false};
  std::atomic<uint8_t> payloadSize_{kReceiverPayloadSize};
};

}  // namespace tavlin::hid
