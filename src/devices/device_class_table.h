#pragma once

// The product families the device manager knows: how a family is recognised (device-class table) and
// what its page holds (device page table). Row order is the same in both tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

inline constexpr size_t kDeviceClassCount = 4;
inline constexpr size_t kMouseClass = 0;
inline constexpr size_t kKeyboardClass = 1;
inline constexpr size_t kMousePadClass = 2;
inline constexpr size_t kHeadsetClass = 3;

extern const std::array<DeviceClassRow, kDeviceClassCount> kDeviceClassTable;
extern const std::array<DevicePageRow, kDeviceClassCount> kDevicePageTable;

// The row with this vendor, product and device type whose role column holds `role`.
std::optional<size_t> FindDeviceClass(uint16_t vendorId, uint16_t productId, uint16_t deviceType,
                                      uint16_t role);

// Families of device types: 1 and 9 keyboard, 2 and 6 mouse, 3 mouse pad, 7 headset.
enum class DeviceFamily { Keyboard, Mouse, MousePad, Headset };
std::optional<DeviceFamily> FamilyOf(uint16_t deviceType);

// A receiver type (6, 9): the product is reached through its wireless receiver.
bool IsReceiverType(uint16_t deviceType);

}  // namespace tavlin::devices
