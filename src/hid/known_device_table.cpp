/*
 * Turns the known-device rows into DeviceIdentity values and answers lookups against them. Every
 * function here goes through ToIdentity, so a field added to both structs must be copied there
 * before lookups and runtime rows can see it.
 */
#include "hid/known_device_table.h"

namespace tavlin::hid {

// Copies the numeric fields one by one. devicePath keeps its default, since rows carry no path.
DeviceIdentity ToIdentity(const KnownDeviceRow& row) {
  DeviceIdentity identity;
  identity.vendorId = row.vendorId;
  identity.productId = row.productId;
  identity.interfaceNumber = row.interfaceNumber;
  identity.collectionNumber = row.collectionNumber;
  identity.deviceType = row.deviceType;
  identity.role = row.role;
  identity.present = row.present;
  identity.usagePage = row.usagePage;
  identity.usage = row.usage;
  identity.hasPartner = row.hasPartner;
  identity.partnerIndex = row.partnerIndex;
  return identity;
}

std::vector<DeviceIdentity> MakeRuntimeRows() {
  std::vector<DeviceIdentity> rows;
  rows.reserve(KnownDeviceTable.size());
  for (const KnownDeviceRow& row : KnownDeviceTable) rows.push_back(ToIdentity(row));
  return rows;
}

// Scans in table order, so when two rows share the six keys the earlier index is returned.
std::optional<size_t> FindKnownRow(const DeviceIdentity& identity) {
  for (size_t i = 0; i < KnownDeviceTable.size(); ++i)
    if (SameKeys(ToIdentity(KnownDeviceTable[i]), identity)) return i;
  return std::nullopt;
}

bool IsKnownInterface(const DeviceIdentity& identity) {
  for (const KnownDeviceRow& row : KnownDeviceTable)
    if (SameInterface(ToIdentity(row), identity)) return true;
  return false;
}

}  // namespace tavlin::hid
