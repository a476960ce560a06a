/*
 * Maps each Linux key code below 256 to the key-table position of the keyboard key it names, and
 * lists the light modes that follow presses. A code becomes a set-1 scan code, then a key-table
 * row, then the first key whose default assignment equals that row; that key's entry in the given
 * positions is the result.
 */
#include "products/keyboard/keyboard_key_presses.h"

#include <algorithm>
#include <optional>

#include "macros/key_capture.h"
#include "macros/key_table.h"
#include "macros/native_scan_codes.h"
#include "profiles/default_key_assignments.h"

namespace tavlin::devices {
namespace {

constexpr std::array<uint8_t, 4> kKeyFollowingModes = {7, 8, 9, 25};

// The keyboard key (index of the key list) whose default assignment a keystroke's key-table row is.
std::optional<std::size_t> KeyOfCode(uint32_t code) {
  const auto set1 = macros::Set1FromEvdev(code);
  if (!set1) return std::nullopt;
  const auto row = macros::FindCaptureRow(set1->scanCode, set1->extended);
  if (!row) return std::nullopt;
  const macros::AssignmentRow& assignment = macros::kKeyTable[static_cast<std::size_t>(*row)];
  const auto& keys = profiles::kKeyboardDefaultKeys;
  // find_if stops at the lowest key index, so a row that several keys share as their default
  // resolves to the first of them.
  const auto key = std::find_if(keys.begin(), keys.end(), [&](const profiles::DefaultAssignment& d) {
    return d.type == assignment.type && d.code == assignment.code && d.param == assignment.param;
  });
  if (key == keys.end()) return std::nullopt;
  return static_cast<std::size_t>(key - keys.begin());
}

}  // namespace

KeyPressPositions KeyPressPositionsOf(const KeyPositions& positions) {
  KeyPressPositions byCode;
  byCode.fill(kNoPressPosition);
  for (uint32_t code = 0; code < kFollowedKeyCodes; ++code) {
    const auto key = KeyOfCode(code);
    if (!key || *key >= positions.size() || !positions[*key]) continue;
    // A position of 255 or more would look like kNoPressPosition, so such codes stay without a
    // position.
    if (*positions[*key] < kNoPressPosition) byCode[code] = static_cast<uint8_t>(*positions[*key]);
  }
  return byCode;
}

bool FollowsKeyPresses(uint8_t mode) {
  return std::find(kKeyFollowingModes.begin(), kKeyFollowingModes.end(), mode) != kKeyFollowingModes.end();
}

}  // namespace tavlin::devices
