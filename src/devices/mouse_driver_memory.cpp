// What the mouse driver reads from and writes to the mouse: the key table, the settings block and, through
// the macro hooks, the macro memory. Every exchange runs as a ConfigSession, so through the receiver the
// mouse is asked before each write and a write that could not be completed is never reported as done.
#include <algorithm>

#include "devices/config_session.h"
#include "devices/mouse_driver.h"
#include "devices/placed_keys.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "profiles/storage.h"

namespace tavlin::devices {

using Gate = ConfigSession::Gate;

// ---- key table ---------------------------------------------------------------------------------------

int MouseDriver::ReadKeyLayout() {
  if (!connected()) return kStatusNotExchanged;
  ConfigSession session(connection(), Gate::FirstCommand);
  std::vector<uint8_t> table;
  session.Open();
  session.Run([this] { return ReadDeviceInformation(); });
  const bool read = session.Run([this, &table] {
    table.assign(connection().dataSize(), 0);
    return hid::ReadKeyTable(connection(), table);
  });
  const int status = session.Close();
  if (!read) return status;
  keyTable_ = std::move(table);
  keyPositions_ = MapKeys(keyTable_, profiles::kMouseDefaultKeys, keyPositions_);
  limits_ = SensorLimitsOf(deviceInfo());
  return status;
}

int MouseDriver::WriteKeyAssignments(std::span<const profiles::KeyListEntry> keys) {
  return WriteKeys(keys, 0);
}

int MouseDriver::WriteProfileKeyAssignments(int page) { return WriteKeys(keys_, page); }

int MouseDriver::WriteKeys(std::span<const profiles::KeyListEntry> keys, int page) {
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
    // The mouse now reports another key count than the layout was read with.
    return status == kStatusSuccess && connection().dataSize() != table.size() ? kStatusNotExchanged : status;
  });
  session.Open();
  session.Run([this, &table] { return hid::WriteKeyTable(connection(), table, 0); });
  const int status = session.Close();
  if (status == kStatusSuccess) keyTable_ = std::move(table);
  return status;
}

// ---- macros (the hooks' work) -----------------------------------------------------------------------

MacroProduct MouseDriver::MacroView() {
  const std::filesystem::path folder =
      options_.macroFolder.empty() ? profiles::ProductFolder(setup().folderName) : options_.macroFolder;
  return MacroProduct{connection(), deviceInfo(), folder};
}

std::vector<std::string> MouseDriver::CollectUsedMacros() {
  if (!options_.macros) return {};
  // Only keys with a place on the mouse count: a layout never read (the mouse was out of reach when it
  // arrived) is read now, or the key table written next would run macros that were never uploaded.
  if (keyTable_.empty() && connected()) ReadKeyLayout();
  return options_.macros->CollectUsedMacros(PlacedKeys(keys_, keyPositions_), MacroView());
}

int MouseDriver::UploadMacros(const std::vector<std::string>& macros) {
  if (!options_.macros) return 0;
  // The capacity comes from the information block: read it fresh when the mouse can be asked.
  if (connected()) {
    ConfigSession session(connection(), Gate::FirstCommand);
    session.Run([this] { return ReadDeviceInformation(); });
    session.Close();
  }
  return options_.macros->UploadMacros(macros, MacroView());
}

// ---- settings block ------------------------------------------------------------------------------------

int MouseDriver::WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) {
  screen_ = {screenWidth, screenHeight};
  const std::optional<uint32_t> offset = MouseBlockOffset(page);
  if (!offset) return kStatusNotExchanged;
  const MouseWriteArgs args{static_cast<uint8_t>(value), static_cast<uint8_t>(flag), screenWidth,
                            screenHeight};
  const MouseWrittenBytes bytes = EncodeMouseBlock(Settings(), modeCodes_, args);
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Open();
  session.Run([this, &bytes, offset] { return hid::WriteConfig(connection(), bytes, *offset); });
  return session.Close();
}

int MouseDriver::ReadSettings() {
  SetSyncedLighting(false);
  preview_.Wake();
  ConfigSession session(connection(), Gate::FirstCommand);
  uint8_t active = 0;
  MouseBlock read{};
  session.Run([this, &active] { return hid::ReadConfig(connection(), std::span<uint8_t>(&active, 1), 0); });
  session.Run([this, &active, &read] {
    return hid::ReadConfig(connection(), read, static_cast<uint32_t>(active * kMouseBlockStride));
  });
  const int status = session.Close();
  if (status != kStatusSuccess) return status;
  block_ = DecodeMouseBlock(read, active, modeCodes_);
  activeProfile_ = active;
  StoreLightSettings(LightSettingsOf(block_, LightSettings()));
  LightSettingsChanged();
  // A stage the profile does not have would leave the page and the next write without a current stage.
  const uint8_t stage = block_[mouse_byte::kCurrentStage];
  if (stage < stages_.size()) currentStage_ = stage;
  SaveProfile();
  return kStatusSuccess;
}

}  // namespace tavlin::devices
