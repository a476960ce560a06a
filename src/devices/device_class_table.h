#pragma once

// The product families the device manager knows: how a family is recognised (device-class table) and
// what its page holds (device page table), both made from the product catalogue in its row order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "products/product_catalogue.h"

namespace tavlin::devices {

struct DeviceClassRow {
  std::string_view listItemSkin;
  std::string_view listGroup;
  std::string_view powerLayout;
  std::string_view folderName;
  int pageVariant;
  uint16_t vendorId;
  uint16_t productId;
  uint16_t deviceType;
  uint16_t role;
};

struct DevicePageRow {
  size_t lightCount;
  size_t keyCount;
  bool hasPowerDisplay;
  std::string_view pageSkin;
  std::string_view lightConfigName;
};

inline constexpr size_t kDeviceClassCount = catalogue::kProducts.size();
inline constexpr size_t kMouseClass = catalogue::kMouseRow;
inline constexpr size_t kKeyboardClass = catalogue::kKeyboardRow;
inline constexpr size_t kMousePadClass = catalogue::kMousePadRow;
inline constexpr size_t kHeadsetClass = catalogue::kHeadsetRow;

extern const std::array<DeviceClassRow, kDeviceClassCount> kDeviceClassTable;
extern const std::array<DevicePageRow, kDeviceClassCount> kDevicePageTable;

// The row with this vendor, product and device type whose role column holds `role`.
std::optional<size_t> FindDeviceClass(uint16_t vendorId, uint16_t productId, uint16_t deviceType,
                                      uint16_t role);

using catalogue::DeviceFamily;
using catalogue::FamilyOf;
using catalogue::HasKeyPage;
using catalogue::IsReceiverType;

}  // namespace tavlin::devices
