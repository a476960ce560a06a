// What the keyboard driver reads from and writes to the keyboard beyond its key table and macros: where
// its keys and their lights sit, and the settings block. Every exchange runs as a ConfigSession, so through
// the receiver the keyboard is asked before each write and a write that could not be completed is never
// reported as done.
#include "devices/config_session.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "products/keyboard/keyboard_driver.h"

namespace tavlin::devices {

using Gate = ConfigSession::Gate;

namespace {

// The last settings page whose whole block the 16-bit offsets of the protocol reach.
constexpr int kLastSettingsPage = 0xFFFF / kKeyboardBlockSize - 1;

}  // namespace

// ---- key layout --------------------------------------------------------------------------------------

int KeyboardDriver::ReadLayoutExtras() {
  lightPositionsRead_.assign(connection().dataSize() / kBytesPerKeyPosition, 0);
  return hid::ReadLightPositions(connection(), lightPositionsRead_);
}

KeyPositions KeyboardDriver::PlaceKeys(std::span<const uint8_t> table, const KeyPositions& known) {
  lightPositions_ = std::move(lightPositionsRead_);
  lightPositionsRead_.clear();
  KeyPositions positions = MapKeyboardKeys(table, lightPositions_, known);
  keyMap_ = KeyMapOf(positions);
  keyLightMapBytes_ = KeyLightMapOf(positions, lightPositions_);
  SetKeyLightMap({keyLightMapBytes_.begin(), keyLightMapBytes_.end()});
  if (options_.lightEffects) options_.lightEffects->LayoutRead(lightPositions_, keyLightMapBytes_);
  return positions;
}

// ---- settings block ------------------------------------------------------------------------------------

int KeyboardDriver::WriteSettings(int page, int value, int /*flag*/, int /*screenWidth*/,
                                  int /*screenHeight*/) {
  if (page < 0 || page > kLastSettingsPage) return kStatusNotExchanged;
  const KeyboardBlock bytes =
      EncodeKeyboardBlock(LightSettings(), system_, modeCodes_, static_cast<uint8_t>(value));
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Open();
  session.Run(
      [this, &bytes, page] { return hid::WriteConfig(connection(), bytes, KeyboardBlockOffset(page)); });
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
  const uint8_t modeBefore = LightSettings().mode;
  StoreLightSettings(KeyboardLightOf(block_, LightSettings()));
  system_ = KeyboardFlagsOf(block_, system_);
  // The custom mode chosen on the keyboard shows the profile's group.
  if (LightSettings().mode == kModeCustom && modeBefore != kModeCustom) LoadCustomGroup();
  LightSettingsChanged();
  SaveProfile();
  return kStatusSuccess;
}

}  // namespace tavlin::devices
