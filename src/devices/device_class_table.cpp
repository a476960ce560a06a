#include "devices/device_class_table.h"

namespace tavlin::devices {

namespace {
constexpr std::string_view kListItemSkin = "XML\\CustomControlXML\\DeviceOption.xml";
constexpr std::string_view kListGroup = "tab_header_device";
constexpr std::string_view kPowerLayout = "device_power_switch";
constexpr std::string_view kLightConfig = "kelto_light";
}  // namespace

const std::array<DeviceClassRow, kDeviceClassCount> kDeviceClassTable = {{
    {kListItemSkin, kListGroup, kPowerLayout, "mouse", 1, 0x320F, 0x221C, 2, 0},
    {kListItemSkin, kListGroup, kPowerLayout, "keyboard", 0, 0x320F, 0x505C, 1, 0},
    {kListItemSkin, kListGroup, kPowerLayout, "MousePad", 2, 0x320F, 0x1004, 3, 0},
    {kListItemSkin, kListGroup, kPowerLayout, "HD", 3, 0x0C76, 0x1630, 7, 0},
}};

const std::array<DevicePageRow, kDeviceClassCount> kDevicePageTable = {{
    {15, 11, true, "XML\\DeviceXml\\mousedevice.xml", kLightConfig},
    {170, 170, false, "XML\\DeviceXml\\keyboarddevice.xml", kLightConfig},
    {15, 0, false, "XML\\DeviceXml\\mousepaddevice.xml", kLightConfig},
    {13, 0, false, "XML\\DeviceXml\\vi6533device.xml", kLightConfig},
}};

std::optional<size_t> FindDeviceClass(uint16_t vendorId, uint16_t productId, uint16_t deviceType,
                                      uint16_t role) {
  for (size_t row = 0; row < kDeviceClassTable.size(); ++row) {
    const DeviceClassRow& c = kDeviceClassTable[row];
    if (c.vendorId == vendorId && c.productId == productId && c.deviceType == deviceType && c.role == role)
      return row;
  }
  return std::nullopt;
}

std::optional<DeviceFamily> FamilyOf(uint16_t deviceType) {
  switch (deviceType) {
    case 1:
    case 9:
      return DeviceFamily::Keyboard;
    case 2:
    case 6:
      return DeviceFamily::Mouse;
    case 3:
      return DeviceFamily::MousePad;
    case 7:
      return DeviceFamily::Headset;
    default:
      return std::nullopt;
  }
}

bool IsReceiverType(uint16_t deviceType) { return deviceType == 6 || deviceType == 9; }

}  // namespace tavlin::devices
