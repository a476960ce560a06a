// Where the macro subsystem plugs into a product with keys and macro memory (the keyboard and the
// mouse). The driver owns the key table, the key map and the order of the profile switch; the hooks own
// everything about macros: the product's "macro.config" and ".mac" files, the device's macro image and
// how a macro assignment's code numbers the uploaded macros.
//
// A driver without hooks has no macros: it collects and uploads none, keeps macro assignments in the
// profile as they are, and writes a key assigned to a macro with the key's default, so the key never
// runs whatever the device's macro memory happens to hold.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hid/device_connection.h"
#include "hid/generic_commands.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

// Macro assignment types: run a macro once, or repeat it. The code byte is the macro's index.
inline constexpr uint8_t kMacroRunType = 0x70;
inline constexpr uint8_t kMacroRepeatType = 0x71;

constexpr bool IsMacroAssignment(uint8_t type) { return type == kMacroRunType || type == kMacroRepeatType; }

// The product as the hooks see it, valid for the duration of one call.
struct MacroProduct {
  hid::DeviceConnection& connection;
  const hid::DeviceInfoBlock& deviceInfo;  // byte 6: macro capacity in 128-byte units
  std::filesystem::path productFolder;     // "macro.config" and the ".mac" files
};

class KeyMacroHooks {
 public:
  virtual ~KeyMacroHooks() = default;

  // ApplyProfileExtras: every macro assignment whose macro no longer exists gets the key's default
  // assignment back. `keys` is the whole assignment list of the profile.
  virtual void RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                                      const MacroProduct& product) = 0;
  // The identities of the macros the keys run, in order of first use. `keys` holds only keys that have a
  // place on the device.
  virtual std::vector<std::string> CollectUsedMacros(const std::vector<profiles::KeyListEntry>& keys,
                                                     const MacroProduct& product) = 0;
  // Before the key table is written: each macro assignment's code becomes its macro's place in
  // CollectUsedMacros' list (how the uploaded image numbers it); one whose macro does not exist gets the
  // key's default. `keys` as for CollectUsedMacros; key indexes are kept.
  virtual void NumberMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                                      const MacroProduct& product) = 0;
  // Builds and writes the macro image of `macros`. A positive number: the image is too large by that many
  // events and nothing was sent; 0: nothing to write, or the image was written; negative: it was not
  // (-1 the image could not be built, or the failing command's status). Through the receiver every write
  // step first asks QueryWirelessOnline.
  virtual int UploadMacros(const std::vector<std::string>& macros, const MacroProduct& product) = 0;
};

}  // namespace tavlin::devices
