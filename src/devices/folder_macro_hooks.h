#pragma once

// The macro subsystem behind a keyboard's or mouse's key table: the macros of the product folder
// ("macro.config" and one "<macroId>.mac" per macro) repair, number and fill the device's macro memory.
//
// A macro is named between CollectUsedMacros and UploadMacros by its "Guid"; an entry of the list that
// has none usable is named by its place ("/" and the index, never a file name), so it still takes its
// place in the image, as a macro without events.

#include <functional>
#include <span>

#include "devices/key_macro_hooks.h"
#include "macros/macro_list.h"
#include "macros/macro_upload.h"

namespace tavlin::devices {

class FolderMacroHooks : public KeyMacroHooks {
 public:
  // Writes the image of the listed macros (list indices, in image order) into the device.
  using Uploader = std::function<macros::MacroUploadResult(hid::DeviceConnection&, const macros::MacroList&,
                                                           std::span<const int>)>;

  // `upload` replaces the macro memory write (tests); empty: macros::UploadMacros.
  explicit FolderMacroHooks(Uploader upload = {});

  void RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                              const MacroProduct& product) override;
  std::vector<std::string> CollectUsedMacros(const std::vector<profiles::KeyListEntry>& keys,
                                             const MacroProduct& product) override;
  void NumberMacroAssignments(std::vector<profiles::KeyListEntry>& keys,
                              const MacroProduct& product) override;
  int UploadMacros(const std::vector<std::string>& macros, const MacroProduct& product) override;

 private:
  Uploader upload_;
};

}  // namespace tavlin::devices
