#pragma once

// The runtime table: the known-device rows, in order, with which of them are attached now. A row's index is
// its slot number, stable for the life of the process. Discovery is the only writer; readers on other
// threads get copies.

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "hid/device_identity.h"

namespace tavlin::hid {

class RuntimeTable {
 public:
  RuntimeTable();

  size_t size() const;
  DeviceIdentity Row(size_t slot) const;  // a default identity for a slot out of range
  std::vector<DeviceIdentity> Rows() const;

  // A known row has the identity's vendor, product, interface and collection numbers, and a slot with
  // those four values is free.
  bool IsCandidatePath(const DeviceIdentity& identity) const;
  // Matches the identity on all six keys against the known rows (copying type and role into it), then
  // claims the first free slot equal on the six keys with the identity's path. False when either is missing.
  bool ClaimInterface(DeviceIdentity& identity, size_t& slot);
  // True when no slot is free.
  bool AllSlotsClaimed() const;

  // Frees a claimed slot; false when it was not claimed.
  bool ReleaseSlot(size_t slot);
  // The claimed slots whose path lies on `node`, in index order.
  std::vector<size_t> ClaimedSlotsOn(std::string_view node) const;

 private:
  mutable std::mutex mutex_;
  std::vector<DeviceIdentity> rows_;
};

inline bool IsFree(const DeviceIdentity& row) { return row.present == 0 && row.devicePath.empty(); }

}  // namespace tavlin::hid
