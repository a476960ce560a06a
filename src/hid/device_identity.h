#pragma once

// The identity of one supported HID interface: which product, which interface and collection of it,
// what it is used for, and while it is attached, where it is.

#include <cstdint>
#include <string>

namespace tavlin::hid {

// Device type codes shared by the whole program. 4, 5 and 8 only occur as list icon and page codes.
enum class DeviceType : uint16_t {
  Keyboard = 1,
  Mouse = 2,
  MousePad = 3,
  ReceiverMouse = 6,
  Headset = 7,
  ReceiverKeyboard = 9,
};

enum class InterfaceRole : uint16_t {
  Command = 0,  // vendor collection carrying the 64-byte command reports
  Event = 255,  // consumer-control collection carrying device events
};

struct DeviceIdentity {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t interfaceNumber = 0;   // USB interface number ("&mi_")
  uint16_t collectionNumber = 0;  // top-level collection number ("&col"); 0 when the interface has only one
  uint16_t deviceType = 0;        // a DeviceType code
  uint16_t role = 0;              // an InterfaceRole code
  uint16_t present = 0;           // 1 while the interface is claimed (runtime table only)
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t hasPartner = 0;    // 1 when partnerIndex is meaningful
  uint16_t partnerIndex = 0;  // the row of the same role over the other connection (cable / receiver)
  std::string devicePath;     // interface path while claimed, empty otherwise

  bool operator==(const DeviceIdentity&) const = default;
};

// The device manager's notion of "the same interface": vendor, product, interface and collection.
inline bool SameInterface(const DeviceIdentity& a, const DeviceIdentity& b) {
  return a.vendorId == b.vendorId && a.productId == b.productId && a.collectionNumber == b.collectionNumber &&
         a.interfaceNumber == b.interfaceNumber;
}

// The six keys the known-device lookups compare: the interface plus the collection's usage page and usage.
inline bool SameKeys(const DeviceIdentity& a, const DeviceIdentity& b) {
  return SameInterface(a, b) && a.usagePage == b.usagePage && a.usage == b.usage;
}

}  // namespace tavlin::hid
