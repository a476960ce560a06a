/*
 * Packs device rows into the fixed 1024-byte block, writing each field as a little-endian word
 * through PutWord.
 */
#include "app/device_table_block.h"

#include <algorithm>

namespace tavlin::app {

namespace {
constexpr std::size_t kWordSize = 4;
constexpr std::size_t kHeaderWords = 5;
constexpr std::size_t kWordsPerRow = 3;
// (1024 / 4 - 5) / 3 = 251 / 3 = 83 rows fit.
constexpr std::size_t kMaxRows = (kDeviceTableBlockSize / kWordSize - kHeaderWords) / kWordsPerRow;
constexpr std::array<std::uint32_t, 4> kSignature{2, 3, 0, 2};

void PutWord(DeviceTableBlock& block, std::size_t word, std::uint32_t value) {
  // Byte i holds bits 8i to 8i+7, so 0x0102 becomes 02 01 00 00.
  for (std::size_t i = 0; i < kWordSize; ++i)
    block[word * kWordSize + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
}  // namespace

DeviceTableBlock BuildDeviceTableBlock(std::span<const DeviceClassRow> rows) {
  DeviceTableBlock block{};
  for (std::size_t i = 0; i < kSignature.size(); ++i) PutWord(block, i, kSignature[i]);
  // With 90 rows given, 83 are written and word 4 says 83.
  const std::size_t count = std::min(rows.size(), kMaxRows);
  PutWord(block, 4, static_cast<std::uint32_t>(count));
  for (std::size_t r = 0; r < count; ++r) {
    // Row r starts at word 5 + 3r; row 0 starts at word 5, which is byte 20.
    const std::size_t word = kHeaderWords + kWordsPerRow * r;
    PutWord(block, word, rows[r].vendorId);
    PutWord(block, word + 1, rows[r].productId);
    PutWord(block, word + 2, rows[r].deviceType);
  }
  return block;
}

}  // namespace tavlin::app
