// Cuts a client's byte stream into packets. Bytes arrive in any pieces; a packet is complete once its
// header and all the data its header announces are in. A header without the magic, or announcing more
// data than any packet of ours needs, breaks the stream for good: the server closes that client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sdk_server/sdk_protocol.h"

namespace tavlin::sdk {

struct Packet {
  Header header;
  std::vector<uint8_t> data;
};

// The header at the start of `bytes` (at least kHeaderSize of them); nullopt without the magic.
std::optional<Header> ParseHeader(std::span<const uint8_t> bytes);
// The 16 header bytes of a packet.
std::vector<uint8_t> EncodeHeader(const Header& header);
// A whole packet: its header and data.
std::vector<uint8_t> EncodePacket(uint32_t device, uint32_t id, std::span<const uint8_t> data);

class PacketReader {
 public:
  explicit PacketReader(uint32_t maxData = kMaxPacketData) : maxData_(maxData) {}

  // Adds bytes received. False once the stream is broken (and for every call after).
  bool Feed(std::span<const uint8_t> bytes);
  // The next complete packet, if one is in.
  std::optional<Packet> Next();

  bool broken() const { return broken_; }
  // Bytes of an unfinished packet held.
  std::size_t pending() const { return buffer_.size() - start_; }

 private:
  bool CheckHeader();

  uint32_t maxData_;
  std::vector<uint8_t> buffer_;
  std::size_t start_ = 0;  // where the next packet begins in buffer_
  bool broken_ = false;
};

}  // namespace tavlin::sdk
