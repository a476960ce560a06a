// Little-endian fields in and out of a packet's data. The reader never reads past its end: a field that
// does not fit fails the reader, and every later read fails too, so a decoder checks once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlin::sdk {

class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  // A length (with the terminating zero) and the text with its zero; cut to what 16 bits can count.
  void String(std::string_view text);
  void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // Overwrites 4 bytes written before (a size known only at the end).
  void PatchU32(std::size_t offset, uint32_t value);

  std::size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A length-prefixed string; the text ends at its first zero.
  std::string String();
  // A zero-terminated string filling the rest (a name packet); without a zero, all of it.
  std::string RestAsString();
  void Skip(std::size_t count);

  bool ok() const { return ok_; }
  std::size_t remaining() const { return ok_ ? bytes_.size() - offset_ : 0; }

 private:
  bool Take(std::size_t count);

  std::span<const uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace tavlin::sdk
