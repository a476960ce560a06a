// Switching a device to another profile: the new profile is loaded and shown, then the device receives
// the profile's settings, macros and key assignments, and the profile is saved. The device may fail part
// way (a wireless product leaving reach): the result says which step failed, nothing after it is sent, and
// the switch is never reported complete unless the device took every part.
#pragma once

#include <string>

#include "devices/device_driver.h"

namespace tavlin::devices {

enum class SwitchStep { kNone, kSettings, kMacros, kKeys };

struct ProfileSwitchResult {
  bool loaded = false;  // the profile file gave a device document (else the template was used)
  int settings = 0;     // WriteSettings' status
  int macros = 0;       // UploadMacros' result: > 0 too large by that many events, < 0 failed
  int keys = 0;         // WriteProfileKeyAssignments' status; 0 when not reached
  bool saved = false;   // SaveProfile ran
  SwitchStep failedAt = SwitchStep::kNone;

  // The device holds the whole new profile.
  bool complete() const { return failedAt == SwitchStep::kNone; }
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The device's part of the switch, for a profile already loaded: WriteSettings(0, 0, 1, screen), and for a
// device with keys CollectUsedMacros, UploadMacros, WriteProfileKeyAssignments(0), stopping at the first
// step the device did not take. Neither `loaded` nor `saved` is set.
ProfileSwitchResult SendProfileToDevice(UsbDeviceDriver& device, ScreenSize screen);

// Puts the profile the device has loaded on it again, for a product that was found or came back and may
// hold anything, and for `tavlinctl apply`, whose driver holds the document it was given:
// ApplyProfileExtras, then SendProfileToDevice. Nothing is loaded, shown or saved: the
// page and the file already have the profile, and what the product held never reaches them.
ProfileSwitchResult PutProfileOnDevice(UsbDeviceDriver& device, ScreenSize screen);

// The macros the keys run and the key table (CollectUsedMacros, UploadMacros, WriteProfileKeyAssignments(0)),
// the key table only when the macros went through: after a macro or an assignment changed. Neither
// `settings`, `loaded` nor `saved` is set.
ProfileSwitchResult SendKeysToDevice(UsbDeviceDriver& device);

// The whole switch on the UI thread, as the window's profile strip asks for it: SetCurrentUuid,
// LoadProfile, ApplyProfileExtras, ShowDeviceState, then SendProfileToDevice; then SaveProfile, except
// when the macros do not fit (the caller tells the user how many events too many, and the profile stays
// as it was on disk).
ProfileSwitchResult SwitchProfile(UsbDeviceDriver& device, const std::string& uuid, ScreenSize screen);

// After the profile's file went back to the template: SetCurrentUuid, LoadProfile, ShowDeviceState, then
// SendProfileToDevice. The template runs no macro, so no extras are applied; the file is already written,
// so nothing is saved.
ProfileSwitchResult ResetProfile(UsbDeviceDriver& device, const std::string& uuid, ScreenSize screen);

}  // namespace tavlin::devices
