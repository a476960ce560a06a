#include "hid/device_connection.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "hid/command_packet.h"
#include "hid/device_status.h"
#include "hid/packet_dump.h"

namespace tavlin::hid {

namespace {

constexpr size_t kCommandByte = 3;
constexpr int kReadsPerTransaction = 2;
// Reports left over from earlier exchanges (an answer that came after its time-out) or sent unasked are
// read away before a request goes out; a device flooding the node cannot hold the request back longer.
constexpr int kMaxDrainedReports = 256;

using Clock = std::chrono::steady_clock;

// Reads away what the channel already holds, without waiting.
void DrainQueued(HidChannel& channel) {
  std::array<uint8_t, kPacketSize> scrap{};
  for (int i = 0; i < kMaxDrainedReports && channel.Read(scrap.data(), scrap.size(), nullptr, 0); ++i) {
  }
}

// Waits up to timeoutMs for a command report; other reports of the collection (the headset's key
// reports share it) are skipped, the deadline still holds. False when none came.
bool ReadCommandReport(HidChannel& channel, std::span<uint8_t, kPacketSize> in, size_t* received,
                       int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // A failed read leaves no stale bytes behind that could pass for an answer.
    std::fill(in.begin(), in.end(), 0);
    *received = 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (!channel.Read(in.data(), in.size(), received, static_cast<int>(std::max<int64_t>(left.count(), 0))))
      return false;
    if (*received > 0 && in[0] == kCommandReportId) return true;
  }
}

// Counts a transaction in progress for as long as it lives.
class InFlight {
 public:
  explicit InFlight(std::atomic<int>& count) : count_(count) {
    count_.fetch_add(1, std::memory_order_acq_rel);
  }
  ~InFlight() { count_.fetch_sub(1, std::memory_order_acq_rel); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::atomic<int>& count_;
};

}  // namespace

DeviceConnection::~DeviceConnection() { Disconnect(); }

bool DeviceConnection::Connect(CommandLink link, std::unique_ptr<HidPort> port, TopLevelCollection collection,
                               std::string path) {
  // New transactions find the connection closed instead of queueing behind the change.
  connected_.store(false, std::memory_order_release);
  std::lock_guard lock(transactionLock_);
  if (!port) return false;
  ChannelOf(link).Open(std::move(port), std::move(collection), std::move(path));
  viaReceiver_.store(link == CommandLink::Receiver, std::memory_order_release);
  connected_.store(true, std::memory_order_release);
  return true;
}

void DeviceConnection::Disconnect() {
  connected_.store(false, std::memory_order_release);
  // Closing wakes a transaction blocked on either channel; taking the lock then waits for it to leave.
  cableChannel_.Close();
  receiverChannel_.Close();
  std::lock_guard lock(transactionLock_);
}

void DeviceConnection::SetConnectionKind(int kind) {
  const bool receiver = kind == kReceiverKind;
  viaReceiver_.store(receiver, std::memory_order_release);
  payloadSize_.store(receiver ? kReceiverPayloadSize : kCablePayloadSize, std::memory_order_release);
}

bool DeviceConnection::SetDataSize(size_t size) {
  if (size > kMaxDataSize) return false;
  dataSize_.store(static_cast<uint16_t>(size), std::memory_order_release);
  return true;
}

int DeviceConnection::Exchange(std::span<const uint8_t> request, std::span<uint8_t> response,
                               size_t* bytesRead) {
  return Transact(request, response, bytesRead, false);
}

int DeviceConnection::ExchangeQuiet(std::span<const uint8_t> request, std::span<uint8_t> response,
                                    size_t* bytesRead) {
  return Transact(request, response, bytesRead, true);
}

int DeviceConnection::Transact(std::span<const uint8_t> request, std::span<uint8_t> response,
                               size_t* bytesRead, bool quiet) {
  if (bytesRead) *bytesRead = 0;
  InFlight inFlight(transactionsInFlight_);
  if (!connected()) return kStatusNotExchanged;

  std::array<uint8_t, kPacketSize> out{};
  std::copy_n(request.begin(), std::min(request.size(), out.size()), out.begin());
  if (!quiet) LogPacket("命令", out);

  std::array<uint8_t, kPacketSize> in{};
  size_t received = 0;
  int result = kStatusNotExchanged;
  {
    std::lock_guard lock(transactionLock_);
    const bool receiver = viaReceiver();
    HidChannel& channel = receiver ? receiverChannel_ : cableChannel_;
    const int timeoutMs = !receiver ? kCableTimeoutMs : quiet ? kQuietReceiverTimeoutMs : kReceiverTimeoutMs;

    DrainQueued(channel);
    if (!channel.Write(out.data(), out.size(), nullptr, timeoutMs)) return kStatusWriteFailed;
    for (int attempt = 0; attempt < kReadsPerTransaction; ++attempt) {
      if (!ReadCommandReport(channel, in, &received, timeoutMs)) continue;
      if (in[kCommandByte] == out[kCommandByte]) {
        result = kStatusSuccess;
        break;
      }
      if (receiver && in[kCommandByte] == kReceiverNoDevice) {
        result = kStatusWirelessUnreachable;
        break;
      }
    }
  }
  if (!quiet) LogPacket("返回", in);

  std::copy_n(in.begin(), std::min(response.size(), in.size()), response.begin());
  if (bytesRead) *bytesRead = std::min(received, response.size());
  return result;
}

int DeviceConnection::SendOutputReport(std::span<const uint8_t> report, int timeoutMs) {
  InFlight inFlight(transactionsInFlight_);
  if (!connected() || report.empty()) return kStatusNotExchanged;
  std::lock_guard lock(transactionLock_);
  return cableChannel_.Write(report.data(), report.size(), nullptr, timeoutMs) ? kStatusSuccess
                                                                               : kStatusNotExchanged;
}

}  // namespace tavlin::hid
