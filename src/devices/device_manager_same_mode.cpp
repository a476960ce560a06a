/*
 * Makes every connected product take the synchronised equivalent of the selected product's light
 * effect. The selected item's light record is turned into sync settings, and the call stops there
 * if that fails. Each connected item, taken family by family, then gets a rewritten light record
 * that is stored, saved and written. The adopted drivers are regrouped into the send order and
 * handed to the synchroniser, and the light ticks are woken.
 */
#include <array>

#include "devices/device_manager.h"
#include "devices/light_sync_modes.h"

namespace tavlin::devices {

std::vector<size_t> DeviceManager::AdoptSameMode(int screenWidth, int screenHeight) {
  const std::optional<size_t> selected = SelectedPosition();
  if (!selected) return {};
  const Item& current = items_[*selected];
  const auto settings = SyncSettingsFrom(current.driver->LightSettings(), current.family);
  // A mode without a synchronised equivalent returns here, before any product is touched.
  if (!settings) return {};

  // Products take the effect keyboards first; colours reach mice first, keyboards last.
  constexpr std::array kAdoptOrder = {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad,
                                      DeviceFamily::Headset};
  constexpr std::array kSendOrder = {DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset,
                                     DeviceFamily::Keyboard};
  std::vector<size_t> adopted;
  for (DeviceFamily family : kAdoptOrder) {
    for (size_t position = 0; position < items_.size(); ++position) {
      UsbDeviceDriver& driver = *items_[position].driver;
      // Disconnected products are skipped and left out of the result. Each item has one family, so
      // each position is adopted at most once.
      if (items_[position].family != family || !driver.connected()) continue;
      profiles::LightInfoRecord record = driver.LightSettings();
      // The mode is mapped from the selected effect for each family separately, so a keyboard and
      // a mouse can get different mode values.
      record.mode = SyncModeFor(settings->effect, family);
      // The effect's colour and colour-cycle choice go with it: a blue breathing stays blue.
      record.multiColor = settings->colourCycle;
      record.red = settings->colour.red;
      record.green = settings->colour.green;
      record.blue = settings->colour.blue;
      driver.SetSyncedLighting(true);
      driver.SetLightSettings(record);
      driver.SaveProfile();
      driver.WriteSettings(0, 0, 1, screenWidth, screenHeight);
      adopted.push_back(position);
    }
  }
  // Adopted positions are regrouped by the send order. For example, a keyboard at 0 and a mouse at
  // 1 are returned as [0, 1] but followed as mouse, then keyboard.
  std::vector<UsbDeviceDriver*> followers;
  for (DeviceFamily family : kSendOrder)
    for (size_t position : adopted)
      if (items_[position].family == family) followers.push_back(items_[position].driver.get());
  synchroniser_.Follow(*settings, std::move(followers));
  // Resting ticks are restarted so the newly synchronised drivers begin animating.
  WakeLightTicks();
  return adopted;
}

}  // namespace tavlin::devices
