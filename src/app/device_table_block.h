#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ui/device_list.h"

namespace tavlin::app {

inline constexpr std::size_t kDeviceTableBlockSize = 1024;
using DeviceTableBlock = std::array<std::uint8_t, kDeviceTableBlockSize>;

// The answer to a production tool's device-table query: little-endian 32-bit words, zero
// filled: words 0-3 the bytes 2, 3, 0, 2; word 4 the number of rows; then per row its
// vendor id, product id and device type. Rows that would not fit are left out (and not
// counted), so the block never overflows.
DeviceTableBlock BuildDeviceTableBlock(std::span<const DeviceClassRow> rows);

}  // namespace tavlin::app
