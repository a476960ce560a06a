#pragma once

// Every product this program supports, one row each: how it shows itself on the USB bus (by its own
// cable and through its wireless receiver), which interface carries its commands, what its page holds and
// what the update server calls it. The tables of the layers above (the known HID interfaces, the device
// classes and pages, the simulator's products, the update rows, the udev rule) are made from these rows
// or checked against them, so a new product is one row here and one folder under products/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlin::catalogue {

enum class DeviceFamily { Keyboard, Mouse, MousePad, Headset };

// The device types the HID layer gives an interface: the product reached by its cable or its receiver.
enum class DeviceType : uint16_t {
  KeyboardCable = 1,
  MouseCable = 2,
  MousePadCable = 3,
  MouseReceiver = 6,
  Headset = 7,
  KeyboardReceiver = 9,
};

struct UsbProduct {
  uint16_t vendorId;
  uint16_t productId;
  DeviceType deviceType;
};

// The command interface: USB interface number and the collection of its report descriptor that takes
// the 64-byte reports (0: the interface has a single collection). The event interface, where the
// product has one, is collection 3 of the same interface.
struct CommandInterface {
  uint16_t interfaceNumber;
  uint16_t collectionNumber;
  bool hasEventCollection;
};

struct PageLayout {
  int variant;            // which sub-pages the page shows (0 keyboard, 1 mouse, 2 pad, 3 headset)
  std::string_view name;  // the page widget's object name
  std::string_view skin;  // the page's layout under the skin's names
  size_t lightCount;
  size_t keyCount;
  bool hasPowerDisplay;  // a battery on the page
};

// What the update server knows the product's firmware as.
struct UpdateIdentity {
  std::string_view model;
  std::string_view productCode;
  std::string_view description;
};

struct ProductRow {
  std::string_view name;        // "keyboard", "mouse", "pad", "headset": tavlinctl's and the simulator's
  std::string_view folderName;  // the product's folder under the data folder
  std::string_view nameText;    // language keys: the product's name in the device list, the page's title
  std::string_view titleText;
  DeviceFamily family;
  UsbProduct cable;
  std::optional<UsbProduct> receiver;
  CommandInterface command;
  PageLayout page;
  std::optional<UpdateIdentity> update;          // by cable
  std::optional<UpdateIdentity> receiverUpdate;  // through the receiver
};

inline constexpr uint16_t kVendor = 0x320F;
inline constexpr uint16_t kAudioChipVendor = 0x0C76;

// In the order of the device classes: the row index is the product's class.
inline constexpr std::array<ProductRow, 4> kProducts = {{
    {"mouse",
     "mouse",
     "product_mouse_text",
     "product_mouse_title_text",
     DeviceFamily::Mouse,
     {kVendor, 0x221C, DeviceType::MouseCable},
     UsbProduct{kVendor, 0x221D, DeviceType::MouseReceiver},
     {1, 4, true},
     {1, "mousedevice", "XML\\DeviceXml\\mousedevice.xml", 15, 11, true},
     UpdateIdentity{"KTM2210GS", "MOUSE_M1", "Gaming mouse"},
     std::nullopt},
    {"keyboard",
     "keyboard",
     "product_keyboard_text",
     "product_keyboard_title_text",
     DeviceFamily::Keyboard,
     {kVendor, 0x505C, DeviceType::KeyboardCable},
     UsbProduct{kVendor, 0x5001, DeviceType::KeyboardReceiver},
     {1, 4, true},
     {0, "keyboarddevice", "XML\\DeviceXml\\keyboarddevice.xml", 170, 170, false},
     UpdateIdentity{"KTK505CRGB", "KEYBOARD_K1", "Gaming keyboard"},
     UpdateIdentity{"KTK5001W", "KEYBOARD_K2", "Wireless keyboard"}},
    {"pad",
     "MousePad",
     "product_mousepad_text",
     "product_mousepad_title_text",
     DeviceFamily::MousePad,
     {kVendor, 0x1004, DeviceType::MousePadCable},
     std::nullopt,
     {1, 4, true},
     {2, "mousepaddevice", "XML\\DeviceXml\\mousepaddevice.xml", 15, 0, false},
     std::nullopt,
     std::nullopt},
    {"headset",
     "HD",
     "product_headset_text",
     "product_headset_title_text",
     DeviceFamily::Headset,
     {kAudioChipVendor, 0x1630, DeviceType::Headset},
     std::nullopt,
     {3, 0, false},
     {3, "vi6533device", "XML\\DeviceXml\\vi6533device.xml", 13, 0, false},
     std::nullopt,
     std::nullopt},
}};

inline constexpr size_t kMouseRow = 0;
inline constexpr size_t kKeyboardRow = 1;
inline constexpr size_t kMousePadRow = 2;
inline constexpr size_t kHeadsetRow = 3;

// The family of a device type; nullopt for a number no product uses.
constexpr std::optional<DeviceFamily> FamilyOf(uint16_t deviceType) {
  for (const ProductRow& row : kProducts) {
    if (static_cast<uint16_t>(row.cable.deviceType) == deviceType) return row.family;
    if (row.receiver && static_cast<uint16_t>(row.receiver->deviceType) == deviceType) return row.family;
  }
  return std::nullopt;
}

// The product is reached through its wireless receiver.
constexpr bool IsReceiverType(uint16_t deviceType) {
  for (const ProductRow& row : kProducts)
    if (row.receiver && static_cast<uint16_t>(row.receiver->deviceType) == deviceType) return true;
  return false;
}

// Keyboards and mice carry keys and macros, whichever way they are reached.
constexpr bool HasKeyPage(uint16_t deviceType) {
  const std::optional<DeviceFamily> family = FamilyOf(deviceType);
  return family == DeviceFamily::Keyboard || family == DeviceFamily::Mouse;
}

// A keyboard or mouse reached by its own cable.
constexpr bool IsKeyProductByCable(uint16_t deviceType) {
  return HasKeyPage(deviceType) && !IsReceiverType(deviceType);
}

constexpr uint16_t TypeNumber(DeviceType type) { return static_cast<uint16_t>(type); }

}  // namespace tavlin::catalogue
