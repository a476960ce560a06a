// What the mouse driver reads from and writes to the mouse beyond its key table and macros: where its keys
// sit, and the settings block. Every exchange runs as a ConfigSession, so through the receiver the mouse is
// asked before each write and a write that could not be completed is never reported as done.
#include <algorithm>

#include "devices/config_session.h"
#include "devices/profile_switch.h"
#include "files/storage.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "macros/shoot_image.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {

using Gate = ConfigSession::Gate;

// ---- key table ---------------------------------------------------------------------------------------

KeyPositions MouseDriver::PlaceKeys(std::span<const uint8_t> table, const KeyPositions& known) {
  limits_ = SensorLimitsOf(deviceInfo());
  return MapKeys(table, profiles::kMouseDefaultKeys, known);
}

// ---- shooting assist -----------------------------------------------------------------------------------

int MouseDriver::UploadShootData() {
  if (!connected()) return kStatusNotExchanged;
  {
    ConfigSession info(connection(), Gate::FirstCommand);
    info.Run([this] { return ReadDeviceInformation(); });
    info.Close();
  }
  const std::optional<std::vector<uint8_t>> image =
      macros::BuildShootImage(MacroView().productFolder, profiles::DefaultDataFolder());
  if (!image) return kStatusNotExchanged;
  ConfigSession session(connection(), Gate::EveryCommand);
  session.Open();
  session.Run([this, &image] { return hid::WriteShootData(connection(), *image); });
  return session.Close();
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

bool MouseDriver::RestoreProfile() {
  return PutProfileOnDevice(*this, {screen_.width, screen_.height}).complete();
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
