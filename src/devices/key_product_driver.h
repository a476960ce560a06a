#pragma once

// What the keyboard and the mouse share as products with a key table and macro memory: reading where their
// keys sit, writing the profile's assignments at those places, the macros the keys run (through the macro
// hooks), and loading, repairing and resetting the profile that holds the assignments. Each product says
// how it finds its keys in a table it read (and what else it reads with it) and what of the profile it
// keeps besides the assignments.
//
// Through the receiver the product may be out of reach: every write asks it first (QueryWirelessOnline,
// before each command) and a write that could not be completed says so.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "devices/key_layout.h"
#include "devices/key_macro_hooks.h"
#include "devices/receiver_product_driver.h"

namespace tavlin::devices {

// Where a product's macros come from.
struct KeyMacroSetup {
  // The macro subsystem; null: no macros.
  std::shared_ptr<KeyMacroHooks> hooks;
  // Where the macros are kept; empty: the product's folder of the user's data.
  std::filesystem::path folder;
};

class KeyProductDriver : public ReceiverProductDriver {
 public:
  KeyProductDriver(std::unique_ptr<profiles::CBasicProfiledata> profile, KeyMacroSetup macros);
  // Where the macro subsystem plugs in (null: no macros).
  void SetMacroHooks(std::shared_ptr<KeyMacroHooks> hooks) { macros_.hooks = std::move(hooks); }

  // ---- profile -----------------------------------------------------------------------------------
  // Loads the current profile and shows it.
  bool LoadProfile() override;
  // Takes the device document of the profile file at `file` without binding the driver to it: the driver
  // never saves into it. False, nothing taken, when it holds no device document.
  bool LoadProfileDocument(const std::filesystem::path& file);
  // Hands the assignments to the macro hooks for repair (macros that no longer exist).
  void ApplyProfileExtras() override;
  // The shipped template becomes the current profile's device settings, saved and shown.
  void ResetToDefaults() override;

  // ---- key table and macros ----------------------------------------------------------------------
  // Reads the information block and the key table (and what the product reads with it) and finds the
  // keys in it. The read's status; the layout known before stays when it fails.
  int ReadKeyLayout();
  std::vector<std::string> CollectUsedMacros() override;
  // Writes `keys` into the key table at the keys' positions; a key without a position is not written.
  // A table never read is read first; one that cannot be read, or a product that now reports another key
  // count, gets nothing, so keys the host does not know are never overwritten.
  int WriteKeyAssignments(std::span<const profiles::KeyListEntry> keys) override;
  // The profile's assignments; only page 0 exists (-201, nothing sent, otherwise).
  int WriteProfileKeyAssignments(int page) override;
  int UploadMacros(const std::vector<std::string>& macros) override;

  // The current assignment of the key at `key` of the profile's key list, saved with the profile; the
  // product gets it with the next key-table write. False, nothing changed, for a key the list lacks.
  bool SetKeyAssignment(std::size_t key, uint8_t type, uint8_t code, uint8_t param);

  const std::vector<profiles::KeyListEntry>& keyList() const { return keys_; }
  const KeyPositions& keyPositions() const { return keyPositions_; }
  const std::vector<uint8_t>& keyTable() const { return keyTable_; }

 protected:
  // The profile's settings into the driver's copies; the assignments are taken already.
  virtual void TakeProfile() = 0;
  // The loaded profile shown: light settings, recorded effect, page.
  virtual void RefreshPage() = 0;
  // Reads, in the key table's session, what the product keeps beside it (nothing by default).
  virtual int ReadLayoutExtras() { return 1; }
  // The keys' places in a table just read (with what ReadLayoutExtras read); `known` as found before.
  virtual KeyPositions PlaceKeys(std::span<const uint8_t> table, const KeyPositions& known) = 0;

  MacroProduct MacroView();
  // The profile's assignments, one per key of the product's key list.
  std::vector<profiles::KeyListEntry> keys_;

 private:
  int WriteKeys(std::span<const profiles::KeyListEntry> keys, int page);
  void TakeAssignmentsAndProfile();

  KeyMacroSetup macros_;
  std::vector<uint8_t> keyTable_;
  KeyPositions keyPositions_;
};

}  // namespace tavlin::devices
