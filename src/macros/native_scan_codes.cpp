#include "macros/native_scan_codes.h"

#include <array>

namespace tavlin::macros {
namespace {

// evdev codes 1-88 are the set-1 codes themselves (Esc 1 ... F12 88).
constexpr uint32_t kLastIdentityCode = 88;

struct EvdevRow {
  uint16_t evdev;
  CaptureRow set1;
};

// The keys whose set-1 code differs from their evdev code or carries the extended flag, as the
// kernel translates them for x86 (its x86_keycodes), except Pause and Print Screen, which a keyboard
// hook reports as 0x45 and extended 0x37, and right Shift, which it flags extended.
constexpr std::array<EvdevRow, 29> kTranslatedKeys{{
    {54, {0x36, true}},    // right Shift
    {69, {0x45, true}},    // Num Lock (Pause is the plain 0x45)
    {89, {0x73, false}},   // Ro (K56)
    {92, {0x79, false}},   // Henkan (K132)
    {93, {0x70, false}},   // Katakana/Hiragana (K133)
    {94, {0x7B, false}},   // Muhenkan (K131)
    {96, {0x1C, true}},    // keypad Enter
    {97, {0x1D, true}},    // right Ctrl
    {98, {0x35, true}},    // keypad /
    {99, {0x37, true}},    // Print Screen
    {100, {0x38, true}},   // right Alt
    {102, {0x47, true}},   // Home
    {103, {0x48, true}},   // Up
    {104, {0x49, true}},   // Page Up
    {105, {0x4B, true}},   // Left
    {106, {0x4D, true}},   // Right
    {107, {0x4F, true}},   // End
    {108, {0x50, true}},   // Down
    {109, {0x51, true}},   // Page Down
    {110, {0x52, true}},   // Insert
    {111, {0x53, true}},   // Delete
    {119, {0x45, false}},  // Pause
    {121, {0x7E, false}},  // keypad comma (K107)
    {122, {0x72, false}},  // Hangeul (K151)
    {123, {0x71, false}},  // Hanja (K150)
    {124, {0x7D, false}},  // Yen (K14)
    {125, {0x5B, true}},   // left Meta
    {126, {0x5C, true}},   // right Meta
    {127, {0x5D, true}},   // Compose (App)
}};

}  // namespace

std::optional<CaptureRow> Set1FromEvdev(uint32_t evdevCode) {
  for (const EvdevRow& row : kTranslatedKeys)
    if (row.evdev == evdevCode) return row.set1;
  if (evdevCode >= 1 && evdevCode <= kLastIdentityCode) return CaptureRow{static_cast<uint8_t>(evdevCode), false};
  return std::nullopt;
}

std::optional<CaptureRow> Set1FromNativeScanCode(uint32_t nativeScanCode) {
  if (nativeScanCode <= kXkbKeycodeOffset) return std::nullopt;
  return Set1FromEvdev(nativeScanCode - kXkbKeycodeOffset);
}

}  // namespace tavlin::macros
