#include "devices/key_product_driver.h"

#include "devices/config_session.h"
#include "devices/placed_keys.h"
#include "devices/profile_files.h"
#include "files/storage.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::devices {

using Gate = ConfigSession::Gate;

KeyProductDriver::KeyProductDriver(std::unique_ptr<profiles::CBasicProfiledata> profile, KeyMacroSetup macros)
    : ReceiverProductDriver(std::move(profile)), macros_(std::move(macros)) {}

// ---- profile ---------------------------------------------------------------------------------------

void KeyProductDriver::TakeAssignmentsAndProfile() {
  keys_ = profile()->GetKeyList();
  TakeProfile();
}

bool KeyProductDriver::LoadProfile() {
  const auto loaded = LoadProfileFile(*profile(), setup(), currentUuid());
  if (!loaded) return false;
  SetProfileName(loaded->name);
  TakeAssignmentsAndProfile();
  RefreshPage();
  return loaded->loaded;
}

bool KeyProductDriver::LoadProfileDocument(const std::filesystem::path& file) {
  if (!profile()->Load(file).isObject()) return false;
  SetProfileName({});
  TakeAssignmentsAndProfile();
  RefreshPage();
  return true;
}

void KeyProductDriver::ApplyProfileExtras() {
  LoadNamedLists();
  if (!macros_.hooks) return;
  macros_.hooks->RepairMacroAssignments(keys_, MacroView());
  profile()->SetKeyList(keys_);
}

void KeyProductDriver::ResetToDefaults() {
  profiles::CBasicProfiledata& data = *profile();
  if (!BindProfileFiles(data, setup(), currentUuid())) return;
  // A template that cannot be read leaves the profile as it is.
  if (data.Load(data.GetTemplatePath()).isNull()) return;
  TakeAssignmentsAndProfile();
  RefreshPage();
  SaveProfile();
  ShowDeviceState();
}

bool KeyProductDriver::SetKeyAssignment(std::size_t key, uint8_t type, uint8_t code, uint8_t param) {
  if (key >= keys_.size()) return false;
  keys_[key].type = type;
  keys_[key].code = code;
  keys_[key].param = param;
  SaveProfile();
  return true;
}

// ---- key table ---------------------------------------------------------------------------------------

int KeyProductDriver::ReadKeyLayout() {
  if (!connected()) return kStatusNotExchanged;
  ConfigSession session(connection(), Gate::FirstCommand);
  std::vector<uint8_t> table;
  session.Open();
  session.Run([this] { return ReadDeviceInformation(); });
  session.Run([this, &table] {
    table.assign(connection().dataSize(), 0);
    return hid::ReadKeyTable(connection(), table);
  });
  const bool read = session.Run([this] { return ReadLayoutExtras(); });
  const int status = session.Close();
  if (!read) return status;
  keyTable_ = std::move(table);
  keyPositions_ = PlaceKeys(keyTable_, keyPositions_);
  return status;
}

int KeyProductDriver::WriteKeyAssignments(std::span<const profiles::KeyListEntry> keys) {
  return WriteKeys(keys, 0);
}

int KeyProductDriver::WriteProfileKeyAssignments(int page) { return WriteKeys(keys_, page); }

int KeyProductDriver::WriteKeys(std::span<const profiles::KeyListEntry> keys, int page) {
  if (page != 0) return kStatusBadKeyTablePage;
  if (!connected()) return kStatusNotExchanged;
  // Writing over a table the host has never seen would wipe the keys it does not know.
  if (keyTable_.empty()) {
    const int status = ReadKeyLayout();
    if (keyTable_.empty()) return status == kStatusSuccess ? kStatusNotExchanged : status;
  }
  std::vector<uint8_t> table = keyTable_;
  PlaceAssignments(table, keyPositions_, KeysForTable(keys, keyPositions_, macros_.hooks.get(), MacroView()));
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Run([this, &table] {
    const int status = ReadDeviceInformation();
    // The product now reports another key count than the layout was read with.
    return status == kStatusSuccess && connection().dataSize() != table.size() ? kStatusNotExchanged : status;
  });
  session.Open();
  session.Run([this, &table] { return hid::WriteKeyTable(connection(), table, 0); });
  const int status = session.Close();
  if (status == kStatusSuccess) keyTable_ = std::move(table);
  return status;
}

// ---- macros (the hooks' work) -----------------------------------------------------------------------

MacroProduct KeyProductDriver::MacroView() {
  const std::filesystem::path folder =
      macros_.folder.empty() ? profiles::ProductFolder(setup().folderName) : macros_.folder;
  return MacroProduct{connection(), deviceInfo(), folder};
}

std::vector<std::string> KeyProductDriver::CollectUsedMacros() {
  if (!macros_.hooks) return {};
  // Only keys with a place on the product count: a layout never read (the product was out of reach when
  // it arrived) is read now, or the key table written next would run macros that were never uploaded.
  if (keyTable_.empty() && connected()) ReadKeyLayout();
  return macros_.hooks->CollectUsedMacros(PlacedKeys(keys_, keyPositions_), MacroView());
}

int KeyProductDriver::UploadMacros(const std::vector<std::string>& macros) {
  if (!macros_.hooks) return 0;
  // The capacity comes from the information block: read it fresh when the product can be asked.
  if (connected()) {
    ConfigSession session(connection(), Gate::FirstCommand);
    session.Run([this] { return ReadDeviceInformation(); });
    session.Close();
  }
  return macros_.hooks->UploadMacros(macros, MacroView());
}

}  // namespace tavlin::devices
