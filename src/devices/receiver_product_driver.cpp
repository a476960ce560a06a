/*
 * Gives the keyboard and the mouse their presence test, power poll and profile handling.
 * LoadProfile binds and reads the profile file, takes its name and light settings into the driver
 * and refreshes the page; ShowDeviceState then shows those light settings, which is the order
 * InitialSync uses. SaveProfile writes the driver's light settings back into the profile before
 * the file is saved.
 */
#include "devices/receiver_product_driver.h"

#include "devices/profile_files.h"
#include "hid/device_status.h"

namespace tavlin::devices {

bool ReceiverProductDriver::IsWirelessOnline() {
  return connected() && viaReceiver() && hid::QueryWirelessOnline(connection());
}

void ReceiverProductDriver::PollPower() {
  // Nothing is read while disconnected, while the window is hidden and nobody watches the battery,
  // or while the wireless product does not answer.
  if (!connected() || (windowHidden() && !powerWatched()) || !hid::QueryWirelessOnline(connection())) return;
  PowerStatus status{};
  if (hid::ReadBlock(connection(), status, 0) != kStatusSuccess) return;
  constexpr size_t kLinkByte = 3;
  // Byte 3 of what the product sent is overwritten with the link kind before the page shows it.
  status[kLinkByte] = viaReceiver() ? 1 : 0;
  page().ShowPower(status);
}

void ReceiverProductDriver::InitialSync() {
  LoadProfile();
  ShowDeviceState();
}

void ReceiverProductDriver::ReadProfileFile() { BindProfileFiles(*profile(), setup(), currentUuid()); }

bool ReceiverProductDriver::LoadProfile() {
  const auto loaded = LoadProfileFile(*profile(), setup(), currentUuid());
  // When the file cannot be bound or read, the name, light settings and page are left as they
  // were.
  if (!loaded) return false;
  SetProfileName(loaded->name);
  StoreLightSettings(profile()->GetLightInfo());
  page().RefreshPage();
  // True only when the file gave a device document; a template-based load still succeeds but
  // returns false.
  return loaded->loaded;
}

void ReceiverProductDriver::ShowDeviceState() { page().ShowLightSettings(LightSettings()); }

void ReceiverProductDriver::SaveProfile() {
  // With no profile path, not even the light settings are copied into the profile.
  if (profile()->GetProfilePath().empty()) return;
  // The driver's light settings are copied in first, so the saved file holds the ones currently in
  // use.
  profile()->SetLightInfo(LightSettings());
  profile()->Save();
}

}  // namespace tavlin::devices
