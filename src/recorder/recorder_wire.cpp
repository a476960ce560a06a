/*
 * Encodes, sends and receives the channel's datagrams. Each message is an 8-byte header of kind
 * and payload length, copied with memcpy in host order so alignment never matters, followed by the
 * payload. SEQPACKET keeps every send a single datagram, so a receive never splits or joins
 * messages. Sends and receives use MSG_DONTWAIT, which turns a full or empty socket into kNoRoom
 * or kNothing instead of a wait.
 */
#include "recorder/recorder_wire.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavlin::recorder {
namespace {

void PutU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }

uint32_t GetU32(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

std::vector<uint8_t> EncodeMessage(MessageKind kind, std::span<const uint8_t> payload) {
  std::vector<uint8_t> datagram(kHeaderSize + payload.size());
  PutU32(datagram.data(), static_cast<uint32_t>(kind));
  PutU32(datagram.data() + 4, static_cast<uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), datagram.begin() + kHeaderSize);
  return datagram;
}

std::optional<Message> DecodeMessage(std::span<const uint8_t> datagram) {
  if (datagram.size() < kHeaderSize) return std::nullopt;
  const uint32_t length = GetU32(datagram.data() + 4);
  // Written as length > size - 8, so a huge length cannot overflow; a 12-byte datagram declaring 8
  // bytes is rejected, and one declaring 2 keeps 2 bytes.
  if (length > datagram.size() - kHeaderSize) return std::nullopt;
  Message message;
  // The kind is passed through as read, unchecked against MessageKind.
  message.kind = GetU32(datagram.data());
  message.payload.assign(datagram.begin() + kHeaderSize, datagram.begin() + kHeaderSize + length);
  return message;
}

SendResult SendMessage(int fd, MessageKind kind, std::span<const uint8_t> payload) {
  if (fd < 0) return SendResult::kClosed;
  const std::vector<uint8_t> datagram = EncodeMessage(kind, payload);
  for (;;) {
    // MSG_NOSIGNAL turns a send to a closed peer into EPIPE instead of SIGPIPE, and that counts as
    // kClosed below.
    if (send(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) return SendResult::kSent;
    if (errno == EINTR) continue;
    // ENOBUFS counts like a full socket: the message is dropped, not retried.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return SendResult::kNoRoom;
    return SendResult::kClosed;
  }
}

ReceiveResult ReceiveMessage(int fd, Message& message) {
  // Sized for the largest message, 2008 bytes; a longer datagram arrives cut to that size and is
  // malformed when its header claims more.
  std::array<uint8_t, kMaxMessageSize> buffer{};
  for (;;) {
    const ssize_t got = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got > 0) {
      std::optional<Message> decoded = DecodeMessage(std::span(buffer.data(), static_cast<std::size_t>(got)));
      if (!decoded) return ReceiveResult::kMalformed;
      message = std::move(*decoded);
      return ReceiveResult::kMessage;
    }
    // A return of 0 is taken as the peer having closed.
    if (got == 0) return ReceiveResult::kClosed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceiveResult::kNothing;
    return ReceiveResult::kClosed;
  }
}

std::vector<uint8_t> Int32Payload(std::span<const int32_t> values) {
  std::vector<uint8_t> payload(values.size() * sizeof(int32_t));
  if (!values.empty()) std::memcpy(payload.data(), values.data(), payload.size());
  return payload;
}

std::vector<int32_t> Int32Values(std::span<const uint8_t> payload, std::size_t limit) {
  // Only whole values are kept, capped at `limit`, so a 10-byte payload with limit 500 gives 2
  // values.
  std::vector<int32_t> values(std::min(limit, payload.size() / sizeof(int32_t)));
  if (!values.empty()) std::memcpy(values.data(), payload.data(), values.size() * sizeof(int32_t));
  return values;
}

SendResult SendCommand(int fd, int32_t command, int32_t value) {
  // A command always carries two int32 values: 8 payload bytes, 16 with the header.
  const std::array<int32_t, 2> words{command, value};
  return SendMessage(fd, MessageKind::kCommand, Int32Payload(words));
}

std::array<int32_t, kStyleValueCount> StyleColourValues(int red, int green, int blue) {
  static constexpr int kHighestLevel = 9;
  const auto level = [](int value) { return std::clamp(value, 0, kHighestLevel); };
  // Zero-initialised, so indices 3 to 9 go out as zeros.
  std::array<int32_t, kStyleValueCount> values{};
  values[0] = level(red);
  // A green level of 0 travels as 1.
  values[1] = std::max(1, level(green));
  values[2] = level(blue);
  return values;
}

}  // namespace tavlin::recorder
