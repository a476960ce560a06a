// A client's reading of a controller data block, written for the tests from the protocol's description
// alone (not from our encoder), so a field the server puts in the wrong place or version shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlin::sdk::testing {

// matrix holds matrixHeight × matrixWidth entries read in order. It stays empty, with both
// dimensions 0, when the zone sends no matrix.
struct ReadZone {
  std::string name;
  int32_t type = 0;
  uint32_t ledCount = 0;
  uint32_t matrixHeight = 0;
  uint32_t matrixWidth = 0;
  std::vector<uint32_t> matrix;
};

struct ReadMode {
  std::string name;
  uint32_t flags = 0;
  uint32_t speed = 0;
  uint32_t brightness = 0;
  uint32_t direction = 0;
  uint32_t colourMode = 0;
  std::vector<uint32_t> colours;  // 0x00BBGGRR
};

struct ReadController {
  int32_t type = 0;
  std::string name, vendor, description, version, serial, location;
  int32_t activeMode = 0;
  std::vector<ReadMode> modes;
  std::vector<ReadZone> zones;
  std::vector<std::string> ledNames;
  std::vector<uint32_t> colours;
};

// Reads little-endian fields in order from a span. Reading past the end yields zero bytes and
// clears ok_, so a caller can read a whole block and check ok() once at the end.
class FieldReader {
 public:
  explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint32_t U32() {
    uint32_t value = 0;
    // The first byte is least significant: 01 00 00 00 reads as 1.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
  }
  uint16_t U16() {
    // The low byte is read in its own statement because the evaluation order of two Byte() calls
    // within one expression is unspecified.
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  std::string Text() {
    const uint16_t length = U16();
    std::string text;
    for (uint16_t i = 0; i < length; ++i) text.push_back(static_cast<char>(Byte()));
    // For "Ab" the length is 3 and the bytes are 'A' 'b' 0. A zero length or a missing final zero
    // marks the reader failed.
    if (text.empty() || text.back() != '\0') ok_ = false;  // the length counts the terminating zero
    if (!text.empty()) text.pop_back();
    return text;
  }
  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }

 private:
  uint8_t Byte() {
    if (offset_ >= bytes_.size()) {
      ok_ = false;
      return 0;
    }
    return bytes_[offset_++];
  }
  std::span<const uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

// nullopt when the block is malformed for `version` or its size field does not match its length.
inline std::optional<ReadController> ReadControllerData(std::span<const uint8_t> data, uint32_t version) {
  // The version decides which fields exist: vendor from version 1, brightness range and value from
  // 3, zone segments from 4.
  FieldReader in(data);
  ReadController c;
  // The size field is read first but is only compared with the span's length at the very end.
  const uint32_t size = in.U32();
  c.type = static_cast<int32_t>(in.U32());
  c.name = in.Text();
  if (version >= 1) c.vendor = in.Text();
  c.description = in.Text();
  c.version = in.Text();
  c.serial = in.Text();
  c.location = in.Text();
  const uint16_t modes = in.U16();
  c.activeMode = static_cast<int32_t>(in.U32());
  // Zones and LED names also stop once the reader has failed, so a damaged count does not run
  // through thousands of zero reads.
  for (uint16_t m = 0; m < modes && in.ok(); ++m) {
    ReadMode mode;
    mode.name = in.Text();
    // Skipped fields are still read so the offset moves past them.
    in.U32();  // value
    mode.flags = in.U32();
    in.U32();  // speed min
    in.U32();  // speed max
    if (version >= 3) {
      in.U32();  // brightness min
      in.U32();  // brightness max
    }
    in.U32();  // colours min
    in.U32();  // colours max
    mode.speed = in.U32();
    if (version >= 3) mode.brightness = in.U32();
    mode.direction = in.U32();
    mode.colourMode = in.U32();
    const uint16_t colours = in.U16();
    for (uint16_t i = 0; i < colours; ++i) mode.colours.push_back(in.U32());
    c.modes.push_back(mode);
  }
  const uint16_t zones = in.U16();
  for (uint16_t z = 0; z < zones && in.ok(); ++z) {
    ReadZone zone;
    zone.name = in.Text();
    zone.type = static_cast<int32_t>(in.U32());
    const uint32_t min = in.U32();
    const uint32_t max = in.U32();
    zone.ledCount = in.U32();
    // A zone whose LED count lies outside its own [min, max] is rejected at once.
    if (min > zone.ledCount || zone.ledCount > max) return std::nullopt;
    const uint16_t matrixLength = in.U16();
    if (matrixLength > 0) {
      zone.matrixHeight = in.U32();
      zone.matrixWidth = in.U32();
      // The matrix length counts two 4-byte dimensions plus 4 bytes per cell: a 2 × 2 matrix gives
      // 8 + 16 = 24.
      if (matrixLength != 8 + 4 * zone.matrixHeight * zone.matrixWidth) return std::nullopt;
      for (uint32_t i = 0; i < zone.matrixHeight * zone.matrixWidth; ++i) zone.matrix.push_back(in.U32());
    }
    if (version >= 4) {
      const uint16_t segments = in.U16();
      for (uint16_t s = 0; s < segments; ++s) {
        in.Text();
        for (int field = 0; field < 3; ++field) in.U32();  // type, start, count
      }
    }
    c.zones.push_back(zone);
  }
  const uint16_t leds = in.U16();
  for (uint16_t l = 0; l < leds && in.ok(); ++l) {
    c.ledNames.push_back(in.Text());
    // Each LED name is followed by a 32-bit value that the reader discards.
    in.U32();
  }
  const uint16_t colours = in.U16();
  for (uint16_t i = 0; i < colours; ++i) c.colours.push_back(in.U32());
  // The block is accepted only if no read overran, every byte was consumed (trailing bytes fail
  // too) and the size field equals the block's length.
  if (!in.ok() || in.offset() != data.size() || size != data.size()) return std::nullopt;
  return c;
}

}  // namespace tavlin::sdk::testing
