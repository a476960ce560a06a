// What the keyboard page shows of its driver: the flags, repeat and report-rate settings, the key
// assignments with where each key sits and which light it has, the custom colour group and the profile
// active on the keyboard.
#pragma once

#include <vector>

#include "products/keyboard/keyboard_key_map.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

struct KeyboardPageState {
  profiles::KeyboardSystemRecord system;
  std::vector<profiles::KeyListEntry> keys;  // the key labels, by key of the picture
  KeyboardKeyMap keyMap{};                   // each key's position on the keyboard, or 255
  KeyboardKeyMap keyLightMap{};              // each key's light, or 255
  int customGroup = 0;
  int activeProfile = 0;
};

// The outcome of a page edit: whether the driver took it, and the status of what it sent (0 when the
// edit is kept by the host alone, or the keyboard could not be reached).
struct KeyboardEdit {
  bool accepted = false;
  int written = 0;
};

}  // namespace tavlin::devices
