/*
 * Builds two tables with one row per catalogue product, in catalogue order, and finds a row by
 * cable identity. MakeClassTable joins fixed list-item strings with each product's folder, page
 * variant and cable identity. MakePageTable copies each product's page layout and adds a fixed
 * light configuration name. FindDeviceClass scans the class table for a row matching all four
 * keys.
 */
#include "devices/device_class_table.h"

namespace tavlin::devices {

namespace {
constexpr std::string_view kListItemSkin = "XML\\CustomControlXML\\DeviceOption.xml";
constexpr std::string_view kListGroup = "tab_header_device";
constexpr std::string_view kPowerLayout = "device_power_switch";
constexpr std::string_view kLightConfig = "kelto_light";
// The product's class is recognised by its cable identity, on its command interface.
constexpr uint16_t kCommandRole = 0;

// Row i of both tables is catalogue row i, so the header's class constants index either table. The
// table's size is the catalogue's size, so kProducts[i] stays in range.
constexpr std::array<DeviceClassRow, kDeviceClassCount> MakeClassTable() {
  std::array<DeviceClassRow, kDeviceClassCount> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const catalogue::ProductRow& product = catalogue::kProducts[i];
    table[i] = {kListItemSkin,
                kListGroup,
                kPowerLayout,
                product.folderName,
                product.page.variant,
                product.cable.vendorId,
                product.cable.productId,
                catalogue::TypeNumber(product.cable.deviceType),
                kCommandRole};
  }
  return table;
}

constexpr std::array<DevicePageRow, kDeviceClassCount> MakePageTable() {
  std::array<DevicePageRow, kDeviceClassCount> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const catalogue::PageLayout& page = catalogue::kProducts[i].page;
    table[i] = {page.lightCount, page.keyCount, page.hasPowerDisplay, page.skin, kLightConfig};
  }
  return table;
}
}  // namespace

const std::array<DeviceClassRow, kDeviceClassCount> kDeviceClassTable = MakeClassTable();
const std::array<DevicePageRow, kDeviceClassCount> kDevicePageTable = MakePageTable();

std::optional<size_t> FindDeviceClass(uint16_t vendorId, uint16_t productId, uint16_t deviceType,
                                      uint16_t role) {
  for (size_t row = 0; row < kDeviceClassTable.size(); ++row) {
    const DeviceClassRow& c = kDeviceClassTable[row];
    // All four fields must match, and the first matching row wins. Every row's role is
    // kCommandRole (0), so a lookup with any other role, such as an event role, returns nullopt.
    if (c.vendorId == vendorId && c.productId == productId && c.deviceType == deviceType && c.role == role)
      return row;
  }
  return std::nullopt;
}

}  // namespace tavlin::devices
