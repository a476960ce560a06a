// The keys of an assignment list that a key-table write carries: those with a place on the device, their
// macro assignments numbered as the uploaded macro image numbers them. Shared by the keyboard and the
// mouse.
#pragma once

#include <span>
#include <vector>

#include "devices/key_layout.h"
#include "devices/key_macro_hooks.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

// The keys that have a position.
std::vector<profiles::KeyListEntry> PlacedKeys(std::span<const profiles::KeyListEntry> keys,
                                               const KeyPositions& positions);

// The placed keys made ready for the table: the hooks number their macro assignments; without hooks no
// macro was uploaded, so a key assigned to one gets its default (it would run whatever the macro memory
// holds).
std::vector<profiles::KeyListEntry> KeysForTable(std::span<const profiles::KeyListEntry> keys,
                                                 const KeyPositions& positions, KeyMacroHooks* hooks,
                                                 const MacroProduct& product);

}  // namespace tavlin::devices
