// The requests a client makes of a product and of the profiles, carried out on the UI thread as the
// window's light page and profile strip carry out the user's.
#include <algorithm>

#include "sdk_server/product_host.h"
#include "sdk_server/product_layouts.h"

namespace tavlin::sdk {

using catalogue::DeviceFamily;

// ---- modes -----------------------------------------------------------------------------------------

void ProductHost::SetMode(const ClientInfo& client, std::size_t controller, std::size_t index,
                          const Mode& mode, bool save) {
  devices::UsbDeviceDriver* driver = nullptr;
  DeviceFamily family{};
  int effect = -1;
  {
    std::lock_guard lock(mutex_);
    if (controller >= products_.size() || index >= products_[controller].effectOfMode.size()) return;
    driver = products_[controller].driver;
    family = products_[controller].family;
    effect = products_[controller].effectOfMode[index];
    if (effect == -1) {
      if (Own(driver, client)) Post([driver](ProductHost& host) { host.ShowOwner(driver); });
      return;
    }
    owners_.erase(driver);
  }
  Post([driver, family, effect, mode, save](ProductHost& host) {
    host.ApplyMode(driver, family, effect, mode, save);
  });
}

void ProductHost::ApplyMode(devices::UsbDeviceDriver* driver, DeviceFamily family, int effect,
                            const Mode& mode, bool save) {
  if (driver->externalLighting()) driver->SetExternalLighting({});
  const ModeTraits traits = TraitsOf(family, static_cast<std::size_t>(effect));
  profiles::LightInfoRecord record = driver->LightSettings();
  record.mode = static_cast<uint8_t>(effect);
  if (traits.speed) record.speed = static_cast<uint8_t>(std::min(mode.speed, kModeLevels));
  if (traits.brightness) record.brightness = static_cast<uint8_t>(std::min(mode.brightness, kModeLevels));
  if (traits.direction) record.direction = mode.direction == kDirectionRight ? 1 : 0;
  if (traits.colour) {
    record.multiColor = mode.colourMode == kColourModeRandom ? 1 : 0;
    if (!mode.colours.empty()) {
      record.red = mode.colours[0].red;
      record.green = mode.colours[0].green;
      record.blue = mode.colours[0].blue;
    }
  }
  // As the light page applies a mode: the product leaves the synchronisation, takes the settings and
  // shows them; saving keeps them in the active profile.
  driver->SetSyncedLighting(false);
  driver->SetLightSettings(record);
  if (save) driver->SaveProfile();
  const devices::ScreenSize screen = options_.screen();
  driver->WriteSettings(0, 0, 1, screen.width, screen.height);
  driver->ShowDeviceState();  // the light page shows the client's choice
  driver->SetEffectiveFocus(driver->effectiveFocus());
  manager_.WakeLightTicks();
}

// ---- profiles --------------------------------------------------------------------------------------

void ProductHost::LoadProfile(const std::string& name) {
  Post([name](ProductHost& host) {
    host.ForEachListed([&](devices::UsbDeviceDriver& driver) { host.options_.profiles->Load(driver, name); });
    host.ProfilesChanged();
  });
}

void ProductHost::SaveProfile(const std::string& name) {
  Post([name](ProductHost& host) {
    host.ForEachListed([&](devices::UsbDeviceDriver& driver) { host.options_.profiles->Save(driver, name); });
    host.ProfilesChanged();
  });
}

void ProductHost::DeleteProfile(const std::string& name) {
  Post([name](ProductHost& host) {
    host.ForEachListed(
        [&](devices::UsbDeviceDriver& driver) { host.options_.profiles->Delete(driver, name); });
    host.ProfilesChanged();
  });
}

}  // namespace tavlin::sdk
