/*
 * Walks a macro image the way the firmware would. The 16-byte header must begin with the magic and
 * give a total size that fits the memory, and a table of 16-bit little-endian block offsets
 * follows it. Each block is a 4-byte header holding its event count, then 4-byte events.
 * ReadMacroMemory checks the header and offset table, then hands each offset to ReadBlock, which
 * bounds-checks the block against the image and decodes its events. Any failure discards the whole
 * read, and reservedZero is passed through every block so a single false sticks.
 */
#include "sim/macro_image_reader.h"

#include <algorithm>

namespace tavlin::sim {

namespace {

constexpr uint16_t kMagic = 0x55AA;
constexpr size_t kHeaderSize = 16;
constexpr size_t kReservedFrom = 6;
constexpr size_t kBlockHeaderSize = 4;
constexpr size_t kEventSize = 4;
constexpr uint8_t kPressBit = 0x80;

uint16_t U16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::optional<std::vector<ReplayedEvent>> ReadBlock(std::span<const uint8_t> image, size_t offset,
                                                    bool& reservedZero) {
  // A block may not start inside the header, and the image is already cut to totalSize, so a block
  // stored past that size is refused even when the memory holds it.
  if (offset < kHeaderSize || offset + kBlockHeaderSize > image.size()) return std::nullopt;
  const size_t count = U16(image, offset);
  reservedZero = reservedZero && AllZero(image.subspan(offset + 2, 2));
  const size_t first = offset + kBlockHeaderSize;
  // Compared against the room left after first rather than adding to first; for example, a 40-byte
  // image with a block at 16 gives first 20, so at most 5 events fit.
  if (count * kEventSize > image.size() - first) return std::nullopt;
  std::vector<ReplayedEvent> events;
  for (size_t at = first; at < first + count * kEventSize; at += kEventSize) {
    const uint8_t type = image[at + 2];
    // Each event is bytes 0-1 delay, byte 2 type with the press bit, byte 3 button.
    events.push_back(
        {U16(image, at), static_cast<uint8_t>(type & ~kPressBit), (type & kPressBit) != 0, image[at + 3]});
  }
  return events;
}

}  // namespace

std::optional<MacroMemory> ReadMacroMemory(std::span<const uint8_t> memory) {
  if (memory.size() < kHeaderSize || U16(memory, 0) != kMagic) return std::nullopt;
  MacroMemory read;
  read.totalSize = U16(memory, 2);
  if (read.totalSize < kHeaderSize || read.totalSize > memory.size()) return std::nullopt;
  const auto image = memory.first(read.totalSize);
  const size_t count = U16(image, 4);
  // The offset table, 2 bytes per block, must lie wholly inside the image right after the header.
  if (kHeaderSize + 2 * count > image.size()) return std::nullopt;
  read.reservedZero = AllZero(image.subspan(kReservedFrom, kHeaderSize - kReservedFrom));
  for (size_t i = 0; i < count; ++i) {
    const uint16_t offset = U16(image, kHeaderSize + 2 * i);
    auto events = ReadBlock(image, offset, read.reservedZero);
    if (!events) return std::nullopt;
    read.offsets.push_back(offset);
    read.macros.push_back(std::move(*events));
  }
  return read;
}

}  // namespace tavlin::sim
