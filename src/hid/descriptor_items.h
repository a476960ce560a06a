#pragma once

// The item layer of a HID report descriptor: short items (prefix byte, 0-4 data bytes, little-endian) and
// long items (0xFE, data size, tag, data), read one at a time without reading past the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavlin::hid {

enum class ItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

// Tags of the items the parser acts on; the rest are read and skipped.
namespace tag {
inline constexpr uint8_t kInput = 0x8, kOutput = 0x9, kFeature = 0xB, kCollection = 0xA, kEndCollection = 0xC;
inline constexpr uint8_t kUsagePage = 0x0, kLogicalMin = 0x1, kLogicalMax = 0x2, kPhysicalMin = 0x3,
                         kPhysicalMax = 0x4, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9,
                         kPush = 0xA, kPop = 0xB;
inline constexpr uint8_t kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2, kDelimiter = 0xA;
}  // namespace tag

struct Item {
  ItemType type = ItemType::Main;
  uint8_t tag = 0;
  uint8_t size = 0;   // data bytes: 0, 1, 2 or 4 (long items: their data size)
  uint32_t data = 0;  // zero-extended; long items carry none
  bool isLong = false;

  int32_t SignedData() const;  // sign-extended from the item's size
};

class ItemReader {
 public:
  explicit ItemReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // The next item, or nullopt when it runs past the end of the descriptor.
  std::optional<Item> Next();

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace tavlin::hid
