/*
 * Walks a HID report descriptor one item at a time: Next decodes the prefix into type, tag and
 * data size, gathers the little-endian data and moves past it, and SignedData reads that data as a
 * signed value of the item's width.
 */
#include "hid/descriptor_items.h"

namespace tavlin::hid {

namespace {

constexpr uint8_t kLongItemPrefix = 0xFE;
// Indexed by the prefix's low two bits; code 3 means four bytes, not three.
constexpr uint8_t kShortDataSizes[4] = {0, 1, 2, 4};

}  // namespace

int32_t Item::SignedData() const {
  switch (size) {
    case 1:
      // A one-byte 0xFF becomes -1.
      return static_cast<int8_t>(static_cast<uint8_t>(data));
    case 2:
      return static_cast<int16_t>(static_cast<uint16_t>(data));
    case 4:
      return static_cast<int32_t>(data);
    default:
      return 0;
  }
}

std::optional<Item> ItemReader::Next() {
  if (AtEnd()) return std::nullopt;
  const size_t left = bytes_.size() - pos_;
  const uint8_t prefix = bytes_[pos_];
  Item item;
  if (prefix == kLongItemPrefix) {
    // A truncated long item ends reading without moving pos_.
    if (left < 3) return std::nullopt;
    const size_t dataSize = bytes_[pos_ + 1];
    if (left - 3 < dataSize) return std::nullopt;
    item.type = ItemType::Reserved;
    item.tag = bytes_[pos_ + 2];
    item.size = static_cast<uint8_t>(dataSize);
    item.isLong = true;
    // Long-item data is skipped, not stored, so its data stays 0.
    pos_ += 3 + dataSize;
    return item;
  }
  const uint8_t size = kShortDataSizes[prefix & 0x3];
  // Not being at the end makes left at least 1, so left - 1 cannot wrap.
  if (left - 1 < size) return std::nullopt;
  // Prefix 0x75 gives size 1, type Global (bits 2-3) and tag 7 (bits 4-7), the report size.
  item.type = static_cast<ItemType>((prefix >> 2) & 0x3);
  item.tag = static_cast<uint8_t>(prefix >> 4);
  item.size = size;
  for (uint8_t i = 0; i < size; ++i) item.data |= static_cast<uint32_t>(bytes_[pos_ + 1 + i]) << (8 * i);
  pos_ += 1 + size;
  return item;
}

}  // namespace tavlin::hid
