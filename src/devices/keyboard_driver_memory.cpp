// What the keyboard driver reads from and writes to the keyboard: the key table and light positions, the
// settings block and, through the macro hooks, the macro memory. Every exchange runs as a ConfigSession,
// so through the receiver the keyboard is asked before each write and a write that could not be completed
// is never reported as done.
#include "devices/config_session.h"
#include "devices/keyboard_driver.h"
#include "devices/placed_keys.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "profiles/storage.h"

namespace tavlin::devices {

using Gate = ConfigSession::Gate;

namespace {

// The last settings page whose whole block the 16-bit offsets of the protocol reach.
constexpr int kLastSettingsPage = 0xFFFF / kKeyboardBlockSize - 1;

}  // namespace

// ---- key table ---------------------------------------------------------------------------------------

int KeyboardDriver::ReadKeyLayout() {
  if (!connected()) return kStatusNotExchanged;
  ConfigSession session(connection(), Gate::FirstCommand);
  std::vector<uint8_t> table;
  std::vector<uint8_t> lights;
  session.Open();
  session.Run([this] { return ReadDeviceInformation(); });
  session.Run([this, &table] {
    table.assign(connection().dataSize(), 0);
    return hid::ReadKeyTable(connection(), table);
  });
  const bool read = session.Run([this, &lights] {
    lights.assign(connection().dataSize() / kBytesPerKeyPosition, 0);
    return hid::ReadLightPositions(connection(), lights);
  });
  const int status = session.Close();
  if (!read) return status;
  keyTable_ = std::move(table);
  lightPositions_ = std::move(lights);
  keyPositions_ = MapKeyboardKeys(keyTable_, lightPositions_, keyPositions_);
  keyMap_ = KeyMapOf(keyPositions_);
  keyLightMapBytes_ = KeyLightMapOf(keyPositions_, lightPositions_);
  SetKeyLightMap({keyLightMapBytes_.begin(), keyLightMapBytes_.end()});
  return status;
}

int KeyboardDriver::WriteKeyAssignments(std::span<const profiles::KeyListEntry> keys) {
  return WriteKeys(keys, 0);
}

int KeyboardDriver::WriteProfileKeyAssignments(int page) { return WriteKeys(keys_, page); }

int KeyboardDriver::WriteKeys(std::span<const profiles::KeyListEntry> keys, int page) {
  if (page != 0) return kStatusBadKeyTablePage;
  if (!connected()) return kStatusNotExchanged;
  // Writing over a table the host has never seen would wipe the keys it does not know.
  if (keyTable_.empty()) {
    const int status = ReadKeyLayout();
    if (keyTable_.empty()) return status == kStatusSuccess ? kStatusNotExchanged : status;
  }
  std::vector<uint8_t> table = keyTable_;
  PlaceAssignments(table, keyPositions_, KeysForTable(keys, keyPositions_, options_.macros.get(), MacroView()));
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Run([this, &table] {
    const int status = ReadDeviceInformation();
    // The keyboard now reports another key count than the layout was read with.
    return status == kStatusSuccess && connection().dataSize() != table.size() ? kStatusNotExchanged : status;
  });
  session.Open();
  session.Run([this, &table] { return hid::WriteKeyTable(connection(), table, 0); });
  const int status = session.Close();
  if (status == kStatusSuccess) keyTable_ = std::move(table);
  return status;
}

// ---- macros (the hooks' work) -----------------------------------------------------------------------

MacroProduct KeyboardDriver::MacroView() {
  const std::filesystem::path folder =
      options_.macroFolder.empty() ? profiles::ProductFolder(setup().folderName) : options_.macroFolder;
  return MacroProduct{connection(), deviceInfo(), folder};
}

std::vector<std::string> KeyboardDriver::CollectUsedMacros() {
  if (!options_.macros) return {};
  // Only keys with a place on the keyboard count: a layout never read (the keyboard was out of reach when
  // it arrived) is read now, or the key table written next would run macros that were never uploaded.
  if (keyTable_.empty() && connected()) ReadKeyLayout();
  return options_.macros->CollectUsedMacros(PlacedKeys(keys_, keyPositions_), MacroView());
}

int KeyboardDriver::UploadMacros(const std::vector<std::string>& macros) {
  if (!options_.macros) return 0;
  // The capacity comes from the information block: read it fresh when the keyboard can be asked.
  if (connected()) {
    ConfigSession session(connection(), Gate::FirstCommand);
    session.Run([this] { return ReadDeviceInformation(); });
    session.Close();
  }
  return options_.macros->UploadMacros(macros, MacroView());
}

// ---- settings block ------------------------------------------------------------------------------------

int KeyboardDriver::WriteSettings(int page, int value, int /*flag*/, int /*screenWidth*/, int /*screenHeight*/) {
  if (page < 0 || page > kLastSettingsPage) return kStatusNotExchanged;
  const KeyboardBlock bytes =
      EncodeKeyboardBlock(LightSettings(), system_, modeCodes_, static_cast<uint8_t>(value));
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Open();
  session.Run([this, &bytes, page] { return hid::WriteConfig(connection(), bytes, KeyboardBlockOffset(page)); });
  return session.Close();
}

int KeyboardDriver::ReadSettings() {
  SetSyncedLighting(false);
  preview_.Wake();
  ConfigSession session(connection(), Gate::FirstCommand);
  uint8_t active = 0;
  KeyboardBlock read{};
  session.Run([this, &active] { return hid::ReadConfig(connection(), std::span<uint8_t>(&active, 1), 0); });
  session.Run(
      [this, &active, &read] { return hid::ReadConfig(connection(), read, KeyboardBlockOffset(active)); });
  const int status = session.Close();
  if (status != kStatusSuccess) return status;
  block_ = DecodeKeyboardBlock(read, active, modeCodes_);
  activeProfile_ = active;
  StoreLightSettings(KeyboardLightOf(block_, LightSettings()));
  system_ = KeyboardFlagsOf(block_, system_);
  LightSettingsChanged();
  SaveProfile();
  return kStatusSuccess;
}

}  // namespace tavlin::devices
