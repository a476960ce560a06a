#pragma once

// The HID interfaces this program supports: a command row and an event row per product and connection
// (cable or wireless receiver), the headset with its command row only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "hid/device_identity.h"

namespace tavlin::hid {

// A table row: the eleven numeric fields of a DeviceIdentity (no path; `present` is always 0).
struct KnownDeviceRow {
  uint16_t vendorId;
  uint16_t productId;
  uint16_t interfaceNumber;
  uint16_t collectionNumber;
  uint16_t deviceType;
  uint16_t role;
  uint16_t present;
  uint16_t usagePage;
  uint16_t usage;
  uint16_t hasPartner;
  uint16_t partnerIndex;
};

inline constexpr size_t kKnownDeviceCount = 11;
extern const std::array<KnownDeviceRow, kKnownDeviceCount> KnownDeviceTable;

DeviceIdentity ToIdentity(const KnownDeviceRow& row);

// The runtime table's starting rows: the known-device table in order, every slot free.
std::vector<DeviceIdentity> MakeRuntimeRows();

// The first known row equal to `identity` on the six keys; nullopt when none.
std::optional<size_t> FindKnownRow(const DeviceIdentity& identity);

// True when some known row has the identity's vendor, product, interface and collection numbers.
bool IsKnownInterface(const DeviceIdentity& identity);

}  // namespace tavlin::hid
