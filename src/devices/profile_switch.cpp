#include "devices/profile_switch.h"

#include "devices/device_class_table.h"
#include "hid/device_status.h"

namespace tavlin::devices {

namespace {

constexpr int kWholeSettingsPage = 0;
constexpr int kSettingsValue = 0;
constexpr int kWriteAllFlag = 1;
constexpr int kFirstKeyPage = 0;

// The macros first: the key table refers to them by their place in the device's macro memory.
void SendKeys(UsbDeviceDriver& device, ProfileSwitchResult& result) {
  result.macros = device.UploadMacros(device.CollectUsedMacros());
  if (result.macros != 0) {
    result.failedAt = SwitchStep::kMacros;
    return;
  }
  result.keys = device.WriteProfileKeyAssignments(kFirstKeyPage);
  if (result.keys != kStatusSuccess) result.failedAt = SwitchStep::kKeys;
}

// Sends the device's part of the profile, stopping at the first part it did not take: a key table
// written after its macros failed would point keys at macros the device does not hold.
void SendToDevice(UsbDeviceDriver& device, ScreenSize screen, ProfileSwitchResult& result) {
  result.settings =
      device.WriteSettings(kWholeSettingsPage, kSettingsValue, kWriteAllFlag, screen.width, screen.height);
  if (result.settings != kStatusSuccess) {
    result.failedAt = SwitchStep::kSettings;
    return;
  }
  if (HasKeyPage(device.deviceType())) SendKeys(device, result);
}

}  // namespace

ProfileSwitchResult SendProfileToDevice(UsbDeviceDriver& device, ScreenSize screen) {
  ProfileSwitchResult result;
  SendToDevice(device, screen, result);
  return result;
}

ProfileSwitchResult PutProfileOnDevice(UsbDeviceDriver& device, ScreenSize screen) {
  // A macro deleted meanwhile: its keys go back to their defaults rather than to an empty slot.
  device.ApplyProfileExtras();
  return SendProfileToDevice(device, screen);
}

ProfileSwitchResult SendKeysToDevice(UsbDeviceDriver& device) {
  ProfileSwitchResult result;
  SendKeys(device, result);
  return result;
}

ProfileSwitchResult SwitchProfile(UsbDeviceDriver& device, const std::string& uuid, ScreenSize screen) {
  device.SetCurrentUuid(uuid);
  const bool loaded = device.LoadProfile();
  device.ApplyProfileExtras();
  device.ShowDeviceState();
  ProfileSwitchResult result = SendProfileToDevice(device, screen);
  result.loaded = loaded;
  if (result.macros > 0) return result;
  device.SaveProfile();
  result.saved = true;
  return result;
}

ProfileSwitchResult ResetProfile(UsbDeviceDriver& device, const std::string& uuid, ScreenSize screen) {
  device.SetCurrentUuid(uuid);
  const bool loaded = device.LoadProfile();
  device.ShowDeviceState();
  ProfileSwitchResult result = SendProfileToDevice(device, screen);
  result.loaded = loaded;
  return result;
}

bool UsbDeviceDriver::RestoreProfile() { return PutProfileOnDevice(*this, {}).complete(); }

}  // namespace tavlin::devices
