/*
 * Frames a client's byte stream into packets and builds the server's packets. A header is the
 * magic followed by device, id and data size as 32-bit fields. Feed appends bytes and CheckHeader
 * judges the header at the read position; Next cuts out each complete packet, advances start_ past
 * it and judges the header that follows. Once broken_ is set, the buffer is emptied and every
 * later Feed and Next fails. Consumed bytes are erased only at the next Feed.
 */
#include "sdk_server/packet_reader.h"

#include <algorithm>
#include <cstring>

#include "sdk_server/sdk_bytes.h"

namespace tavlin::sdk {

std::optional<Header> ParseHeader(std::span<const uint8_t> bytes) {
  // The magic is compared before any field is read; fewer bytes than a header give nullopt.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  ByteReader reader(bytes.subspan(sizeof kMagic, kHeaderSize - sizeof kMagic));
  Header header;
  header.device = reader.U32();
  header.id = reader.U32();
  header.size = reader.U32();
  return header;
}

std::vector<uint8_t> EncodeHeader(const Header& header) {
  ByteWriter writer;
  for (char c : kMagic) writer.U8(static_cast<uint8_t>(c));
  writer.U32(header.device);
  writer.U32(header.id);
  writer.U32(header.size);
  return writer.Take();
}

std::vector<uint8_t> EncodePacket(uint32_t device, uint32_t id, std::span<const uint8_t> data) {
  // The header's size is the data's length.
  std::vector<uint8_t> packet = EncodeHeader({device, id, static_cast<uint32_t>(data.size())});
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

bool PacketReader::Feed(std::span<const uint8_t> bytes) {
  if (broken_) return false;
  // What was consumed goes before the buffer grows, so it holds at most one packet and one read.
  if (start_ > 0) {
    // Erasing here rather than in Next spares shifting the buffer after each packet taken from one
    // read.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return CheckHeader();
}

bool PacketReader::CheckHeader() {
  const std::span<const uint8_t> rest(buffer_.data() + start_, buffer_.size() - start_);
  // A header is judged as soon as its magic is in: a stream of garbage is refused early.
  const std::size_t magicBytes = std::min(rest.size(), sizeof kMagic);
  if (std::memcmp(rest.data(), kMagic, magicBytes) != 0) broken_ = true;
  if (!broken_ && rest.size() >= kHeaderSize) {
    const std::optional<Header> header = ParseHeader(rest);
    // A size above maxData_ breaks the stream before its data arrives, so the buffer never grows
    // toward it.
    if (!header || header->size > maxData_) broken_ = true;
  }
  if (broken_) {
    // A broken stream's bytes are dropped; nothing more is read from them.
    buffer_.clear();
    start_ = 0;
  }
  return !broken_;
}

std::optional<Packet> PacketReader::Next() {
  if (broken_) return std::nullopt;
  const std::span<const uint8_t> rest(buffer_.data() + start_, buffer_.size() - start_);
  if (rest.size() < kHeaderSize) return std::nullopt;
  const std::optional<Header> header = ParseHeader(rest);
  if (!header) return std::nullopt;  // CheckHeader has already broken the stream
  // The packet waits until its header and all its data are in: a size of 12 needs 16 + 12 = 28
  // bytes.
  if (rest.size() - kHeaderSize < header->size) return std::nullopt;
  Packet packet{*header,
                std::vector<uint8_t>(rest.begin() + kHeaderSize,
                                     rest.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + header->size))};
  start_ += kHeaderSize + header->size;
  // Its result is not needed here; the caller reads broken() to learn whether the next header
  // broke the stream.
  CheckHeader();
  return packet;
}

}  // namespace tavlin::sdk
