/*
 * Holds the runtime rows behind one mutex that every method locks for its whole body, so claims,
 * releases and queries never see a half-updated row. A slot counts as free only when present is 0
 * and its path is empty: ClaimInterface sets both, and ReleaseSlot clears both.
 */
#include "hid/runtime_table.h"

#include "hid/interface_path.h"
#include "hid/known_device_table.h"

namespace tavlin::hid {

// The rows are built once here, and no method below adds or removes one, so every slot index stays
// valid.
RuntimeTable::RuntimeTable() : rows_(MakeRuntimeRows()) {}

size_t RuntimeTable::size() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

DeviceIdentity RuntimeTable::Row(size_t slot) const {
  std::lock_guard lock(mutex_);
  return slot < rows_.size() ? rows_[slot] : DeviceIdentity{};
}

std::vector<DeviceIdentity> RuntimeTable::Rows() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

bool RuntimeTable::IsCandidatePath(const DeviceIdentity& identity) const {
  // Checked before the lock is taken, so an unknown interface is turned away without waiting on
  // the mutex.
  if (!IsKnownInterface(identity)) return false;
  std::lock_guard lock(mutex_);
  for (const DeviceIdentity& row : rows_)
    if (IsFree(row) && SameInterface(row, identity)) return true;
  return false;
}

bool RuntimeTable::ClaimInterface(DeviceIdentity& identity, size_t& slot) {
  const auto known = FindKnownRow(identity);
  if (!known) return false;
  // Type and role are written into the caller's identity before any slot is looked at, so they
  // stay set even when no free slot is found and false is returned.
  identity.deviceType = KnownDeviceTable[*known].deviceType;
  identity.role = KnownDeviceTable[*known].role;

  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < rows_.size(); ++i) {
    DeviceIdentity& row = rows_[i];
    // The first free matching row in index order wins, so two identical devices fill their equal
    // rows in plug order.
    if (!IsFree(row) || !SameKeys(row, identity)) continue;
    row.present = 1;
    row.devicePath = identity.devicePath;
    slot = i;
    return true;
  }
  return false;
}

bool RuntimeTable::AllSlotsClaimed() const {
  std::lock_guard lock(mutex_);
  for (const DeviceIdentity& row : rows_)
    if (IsFree(row)) return false;
  return true;
}

bool RuntimeTable::ReleaseSlot(size_t slot) {
  std::lock_guard lock(mutex_);
  // A second release of the same slot returns false and changes nothing.
  if (slot >= rows_.size() || IsFree(rows_[slot])) return false;
  rows_[slot].present = 0;
  rows_[slot].devicePath.clear();
  return true;
}

std::vector<size_t> RuntimeTable::ClaimedSlotsOn(std::string_view node) const {
  std::lock_guard lock(mutex_);
  std::vector<size_t> slots;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!IsFree(rows_[i]) && NodeOfPath(rows_[i].devicePath) == node) slots.push_back(i);
  return slots;
}

}  // namespace tavlin::hid
