/*
 * Implements the key macro hooks on the macros library, loading the product folder's macro list
 * afresh on every call. CollectUsedMacros turns the library's list indices into identities, and
 * UploadMacros turns them back into the indices of the list as it is then, before handing them to
 * the uploader. An identity whose macro has gone between the two calls resolves to one past the
 * list.
 */
#include "devices/folder_macro_hooks.h"

#include <charconv>

#include "macros/macro_assignments.h"
#include "macros/used_macros.h"

namespace tavlin::devices {

namespace {

// An identity starting with this character names a list place, not an entry id.
constexpr char kPlaceMark = '/';

// The hooks are given only keys that have a place on the device: every one of them counts.
struct EveryKeyPlaced {
  explicit EveryKeyPlaced(std::size_t keyCount) : positions(keyCount, 0) {}
  macros::KeyPlacement placement() const { return {positions, 1}; }
  std::vector<uint8_t> positions;
};

// Macros are counted only from a list that could be read: an unreadable one holds no macro a key may run.
std::size_t UsableMacroCount(const macros::MacroList& list) { return list.readable() ? list.size() : 0; }

std::string IdentityOf(const macros::MacroList& list, int index) {
  const macros::MacroEntry& entry = list.entries()[static_cast<std::size_t>(index)];
  // An entry not usable is named by its place, so index 4 becomes "/4".
  return entry.usable ? entry.id : kPlaceMark + std::to_string(index);
}

// The list index an identity names now; one past the list (a macro without events) when it is gone.
int IndexOf(const macros::MacroList& list, const std::string& identity) {
  const int gone = static_cast<int>(list.size());
  if (!identity.empty() && identity.front() == kPlaceMark) {
    int index = gone;
    const char* first = identity.data() + 1;
    const char* last = identity.data() + identity.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // The whole rest must parse as an in-range index: on a list of 10, "/3" gives 3, while "/12",
    // "/3x" and "/" alone all give 10.
    return error == std::errc{} && end == last && index >= 0 && index < gone ? index : gone;
  }
  const std::vector<macros::MacroEntry>& entries = list.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].usable && entries[i].id == identity) return static_cast<int>(i);
  return gone;
}

}  // namespace

FolderMacroHooks::FolderMacroHooks(Uploader upload) : upload_(std::move(upload)) {
  // An empty uploader falls back to the library's macro memory write, so upload_ is never empty
  // after construction.
  if (!upload_) {
    upload_ = [](hid::DeviceConnection& connection, const macros::MacroList& list,
                 std::span<const int> used) { return macros::UploadMacros(connection, list, used); };
  }
}

void FolderMacroHooks::RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                                              const MacroProduct& product) {
  macros::RepairMacroAssignments(keys, macros::MacroList::Load(product.productFolder));
}

std::vector<std::string> FolderMacroHooks::CollectUsedMacros(const std::vector<profiles::KeyListEntry>& keys,
                                                             const MacroProduct& product) {
  const macros::MacroList list = macros::MacroList::Load(product.productFolder);
  const EveryKeyPlaced placed(keys.size());
  std::vector<std::string> identities;
  // Entries are counted only when the list is readable, so an unreadable list yields no
  // identities.
  for (int index : macros::CollectUsedMacros(keys, placed.placement(), UsableMacroCount(list)))
    identities.push_back(IdentityOf(list, index));
  return identities;
}

void FolderMacroHooks::NumberMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                                              const MacroProduct& product) {
  const macros::MacroList list = macros::MacroList::Load(product.productFolder);
  const EveryKeyPlaced placed(keys.size());
  // The key list is replaced as a whole by the library's numbered copy, which is built against the
  // same usable count as CollectUsedMacros.
  keys = macros::AssignmentsForDevice(keys, placed.placement(), UsableMacroCount(list));
}

int FolderMacroHooks::UploadMacros(const std::vector<std::string>& macros, const MacroProduct& product) {
  // An empty list returns 0 without reading the folder or reaching the device.
  if (macros.empty()) return 0;
  const macros::MacroList list = macros::MacroList::Load(product.productFolder);
  std::vector<int> used;
  used.reserve(macros.size());
  for (const std::string& identity : macros) used.push_back(IndexOf(list, identity));
  // Identities are resolved against the list loaded now, so the indices sent follow the current
  // files even if they changed since collection.
  return macros::MacroUploadCode(upload_(product.connection, list, used));
}

}  // namespace tavlin::devices
