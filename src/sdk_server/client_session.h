// One client's conversation with the server, without its socket: bytes in, answers out. The server
// feeds it what the socket reads and writes out what it answers; tests and the fuzz target drive it
// directly.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sdk_server/packet_reader.h"
#include "sdk_server/server_host.h"

namespace tavlin::sdk {

class ClientSession {
 public:
  using Clock = std::chrono::steady_clock;
  // A client name longer than this is cut (it is shown on a device's page).
  static constexpr std::size_t kMaxNameLength = 64;

  ClientSession(uint32_t id, ServerHost& host);

  // Bytes the client sent, handled packet by packet. False when the stream is broken or a packet
  // malformed: the client is to be closed (answers queued before stay queued).
  bool Receive(std::span<const uint8_t> bytes, Clock::time_point now);
  // Queues DEVICE_LIST_UPDATED.
  void DeviceListUpdated();

  // Bytes waiting for the socket; the server erases what it wrote.
  std::vector<uint8_t>& outbox() { return outbox_; }
  const ClientInfo& info() const { return info_; }
  uint32_t version() const { return version_; }

  // When the client last sent colours while it drives lights; nullopt when it drives none.
  std::optional<Clock::time_point> drivingSince() const { return lastColours_; }
  // The client went quiet: its lights are given back (it takes them again with its next colours).
  void ReleaseLights();

 private:
  bool Handle(const Packet& packet, Clock::time_point now);
  bool HandleController(const Packet& packet, Clock::time_point now);
  bool HandleColours(const Packet& packet, const std::vector<uint32_t>& zoneLeds, Clock::time_point now);
  bool HandleMode(const Packet& packet, bool save);
  void AnswerProfileList();
  void Send(uint32_t device, uint32_t id, std::span<const uint8_t> data);

  ServerHost& host_;
  ClientInfo info_;
  PacketReader reader_;
  std::vector<uint8_t> outbox_;
  uint32_t version_ = 0;  // until the client asks for more
  std::optional<Clock::time_point> lastColours_;
};

}  // namespace tavlin::sdk
