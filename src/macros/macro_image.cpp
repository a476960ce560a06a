/*
 * Computes the size of the device macro image and lays the image out. BuildMacroImage measures
 * with MacroImageSize before it allocates anything. It then writes the header and the offset
 * table, followed by each block in the order given. MacroCapacity and MacroImageExcess compare a
 * size with the memory the device reports.
 */
#include "macros/macro_image.h"

#include <algorithm>
#include <limits>

namespace tavlin::macros {
namespace {

void PutU16(std::vector<uint8_t>& image, std::size_t at, std::size_t value) {
  image[at] = static_cast<uint8_t>(value & 0xFF);
  image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

uint64_t MacroImageSize(std::span<const std::size_t> eventCounts) {
  uint64_t size = kMacroImageHeaderSize;
  for (std::size_t count : eventCounts)
    size += kMacroOffsetSize + kMacroBlockHeaderSize + uint64_t{kDeviceMacroEventSize} * count;
  return size;
}

std::size_t MacroCapacity(uint8_t units) { return std::size_t{units} * kMacroUnitBytes; }

int MacroImageExcess(uint64_t imageSize, std::size_t capacity) {
  if (imageSize <= capacity) return 0;
  // A 300-byte image in 256 bytes is 44 bytes over: 44 / 4 + 1 = 12.
  const uint64_t excess = (imageSize - capacity) / kDeviceMacroEventSize + 1;
  return static_cast<int>(std::min<uint64_t>(excess, std::numeric_limits<int>::max()));
}

std::optional<std::vector<uint8_t>> BuildMacroImage(std::span<const std::vector<DeviceMacroEvent>> macros) {
  std::vector<std::size_t> counts;
  counts.reserve(macros.size());
  for (const auto& events : macros) counts.push_back(events.size());
  const uint64_t size = MacroImageSize(counts);
  if (size > kMaxMacroImageSize) return std::nullopt;

  // Zero-filled, so the 10 reserved header bytes and the two zero bytes of each block header need
  // no writes.
  std::vector<uint8_t> image(static_cast<std::size_t>(size), 0);
  PutU16(image, 0, kMacroImageMagic);
  // The size was checked against 0xFFFF above, so it and every offset fit the 16 bits PutU16
  // writes.
  PutU16(image, 2, image.size());
  PutU16(image, 4, macros.size());
  // The first block starts right after the offset table: with 2 macros, at 16 + 4 = 20.
  std::size_t block = kMacroImageHeaderSize + kMacroOffsetSize * macros.size();
  for (std::size_t i = 0; i < macros.size(); ++i) {
    PutU16(image, kMacroImageHeaderSize + kMacroOffsetSize * i, block);
    PutU16(image, block, macros[i].size());
    block += kMacroBlockHeaderSize;
    for (const DeviceMacroEvent& event : macros[i]) {
      const auto bytes = event.Bytes();
      std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(block));
      block += bytes.size();
    }
  }
  return image;
}

}  // namespace tavlin::macros
