// One key's assignment as the device and the key page carry it: the key's position in the device's
// key list and the triple (type, code, parameter) whose meaning the type gives.
#pragma once

#include <cstdint>

#include "profiles/profile_records.h"

namespace tavlin::macros {

// The type byte of an assignment.
enum class AssignmentType : uint8_t {
  kDisabled = 0x00,
  kMouseButton = 0x10,  // code: HID mouse button bit
  kMouseSwing = 0x11,   // code: delay << 4 | speed; param: bit 7 right, bits 0-6 count
  kMouseWheel = 0x12,   // code: delay << 4 | speed; param: signed count, positive = up
  kDpiAction = 0x13,    // code: 1 up, 2 down, 3 cycle
  kRapidFire = 0x14,    // code: interval; param: shots
  kDpiShift = 0x16,
  kKeyboardKey = 0x20,  // code: HID modifier byte; param: HID keyboard usage
  kShortcut = 0x22,     // param: 0 cut ... 8 open
  kShowWindow = 0x23,
  kConsumerControl = 0x30,  // usage = param << 8 | code
  kSystemControl = 0x40,    // code: 1 power, 2 sleep, 4 wake up
  kMacroRun = 0x70,         // code: macro index; param: run mode 0-3
  kMacroRepeat = 0x71,      // code: macro index; param: repeat count
  kGunSequence = 0x72,      // code: shooting-assist sequence 0-3
  kSpecialKey = 0xA0,       // code: 0 off, 1 Fn, 2 smart key, 0x1B game mode
  kComboKey = 0xB0,
  kMKey = 0xD0,  // code 0xA2; param: 1-5
};

constexpr uint8_t TypeByte(AssignmentType type) { return static_cast<uint8_t>(type); }

struct KeyRecord {
  uint16_t keyIndex = 0;  // position in the device's key list
  uint8_t type = 0;
  uint8_t code = 0;
  uint8_t param = 0;
  uint8_t reserved = 0;

  bool Is(AssignmentType t) const { return type == TypeByte(t); }
  uint32_t Triple() const { return profiles::PackAssignment(type, code, param); }
};

// Two records assign the same when type, code and param agree; position and spare byte do not count.
constexpr bool SameAssignment(const KeyRecord& a, const KeyRecord& b) {
  return a.type == b.type && a.code == b.code && a.param == b.param;
}

// The current and default record of a key-list entry, and the entry with a new current record.
constexpr KeyRecord CurrentRecord(const profiles::KeyListEntry& e) {
  return {e.keyIndex, e.type, e.code, e.param, 0};
}
constexpr KeyRecord DefaultRecord(const profiles::KeyListEntry& e) {
  return {e.defaultKeyIndex, e.defaultType, e.defaultCode, e.defaultParam, 0};
}
constexpr void SetCurrent(profiles::KeyListEntry& e, const KeyRecord& r) {
  e.type = r.type;
  e.code = r.code;
  e.param = r.param;
}

}  // namespace tavlin::macros
