/*
 * Encodes and decodes little-endian integers and length-prefixed strings: the writer appends to a
 * growing buffer, and the reader walks a span, latching a failure flag on the first short read.
 */
#include "sdk_server/sdk_bytes.h"

#include <algorithm>
#include <limits>

namespace tavlin::sdk {

void ByteWriter::U16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
  // Low byte first: 0x01020304 becomes 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::String(std::string_view text) {
  // Capped at 65534 so the length with its terminator still fits 16 bits; "abc" writes 4, 0, the
  // three characters and 0.
  const std::size_t length = std::min<std::size_t>(text.size(), std::numeric_limits<uint16_t>::max() - 1);
  U16(static_cast<uint16_t>(length + 1));
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  bytes_.push_back(0);
}

void ByteWriter::PatchU32(std::size_t offset, uint32_t value) {
  // An offset that would run past the end changes nothing.
  if (offset + 4 > bytes_.size()) return;
  for (int i = 0; i < 4; ++i)
    bytes_[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

bool ByteReader::Take(std::size_t count) {
  // Checks without moving; once ok_ is false every later check fails too.
  if (!ok_ || bytes_.size() - offset_ < count) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ByteReader::U8() {
  if (!Take(1)) return 0;
  return bytes_[offset_++];
}

uint16_t ByteReader::U16() {
  if (!Take(2)) return 0;
  const uint16_t value = static_cast<uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
  offset_ += 2;
  return value;
}

uint32_t ByteReader::U32() {
  if (!Take(4)) return 0;
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
  offset_ += 4;
  return value;
}

std::string ByteReader::String() {
  const uint16_t length = U16();
  // The length counts the terminator; a zero length yields an empty string.
  if (!Take(length)) return {};
  const auto* begin = reinterpret_cast<const char*>(bytes_.data() + offset_);
  offset_ += length;
  const std::string_view text(begin, length);
  return std::string(text.substr(0, text.find('\0')));
}

std::string ByteReader::RestAsString() {
  if (!ok_) return {};
  const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_),
                              bytes_.size() - offset_);
  // The reader is left at its end.
  offset_ = bytes_.size();
  return std::string(text.substr(0, text.find('\0')));
}

void ByteReader::Skip(std::size_t count) {
  if (Take(count)) offset_ += count;
}

}  // namespace tavlin::sdk
