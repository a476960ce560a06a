/*
 * Walks the key assignments in order and records each valid macro a placed key runs, the first
 * time it appears. For the device copy, that macro's code is replaced by its position in the list,
 * and invalid macro assignments get their default.
 */
#include "macros/used_macros.h"

#include <algorithm>

#include "macros/macro_assignments.h"

namespace tavlin::macros {
namespace {

bool RunsListedMacro(const profiles::KeyListEntry& key, std::size_t macroCount) {
  // A macro assignment whose code is at or beyond macroCount runs nothing.
  return IsMacroAssignment(key) && static_cast<std::size_t>(key.code) < macroCount;
}

// The macro's place in `used`, appending it on first use.
std::size_t PlaceOf(std::vector<int>& used, int macro) {
  const auto found = std::find(used.begin(), used.end(), macro);
  if (found != used.end()) return static_cast<std::size_t>(found - used.begin());
  used.push_back(macro);
  return used.size() - 1;
}

}  // namespace

std::vector<int> CollectUsedMacros(std::span<const profiles::KeyListEntry> keys,
                                   const KeyPlacement& placement, std::size_t macroCount) {
  std::vector<int> used;
  for (std::size_t j = 0; j < keys.size(); ++j) {
    // Unplaced keys are skipped even when they name a macro.
    if (placement.Placed(j) && RunsListedMacro(keys[j], macroCount)) PlaceOf(used, keys[j].code);
  }
  return used;
}

std::vector<profiles::KeyListEntry> AssignmentsForDevice(std::span<const profiles::KeyListEntry> keys,
                                                         const KeyPlacement& placement,
                                                         std::size_t macroCount) {
  // The input is copied, so unplaced and non-macro keys come back unchanged.
  std::vector<profiles::KeyListEntry> device(keys.begin(), keys.end());
  std::vector<int> used;
  for (std::size_t j = 0; j < device.size(); ++j) {
    profiles::KeyListEntry& key = device[j];
    if (!placement.Placed(j) || !IsMacroAssignment(key)) continue;
    if (RunsListedMacro(key, macroCount)) {
      // The numbering matches CollectUsedMacros: keys running macros 7, 3 and 7 get codes 0, 1 and
      // 0.
      key.code = static_cast<uint8_t>(PlaceOf(used, key.code));
    } else {
      // An assignment naming a missing macro falls back to the key's default.
      RestoreDefault(key);
    }
  }
  return device;
}

}  // namespace tavlin::macros
