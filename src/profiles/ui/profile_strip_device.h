// What the profile strip asks of its device: the profile switch and the profile reset. The
// device pages implement it over their device object; the operations and their status codes
// are those of the device object (1 success, 0 nothing exchanged, negative errors).
#pragma once

#include <string>
#include <vector>

namespace tavlin::profiles::ui {

class ProfileStripDevice {
 public:
  virtual ~ProfileStripDevice() = default;

  virtual int DeviceType() const = 0;  // 1 keyboard, 2 mouse, 3 mouse pad, 6/9 through a receiver, 7 headset
  // The profile the device uses from now on; its profile paths follow from the identity.
  virtual void SetProfileIdentity(const std::string& identity) = 0;
  virtual bool LoadProfile() = 0;
  virtual void ApplyProfileExtras() = 0;
  virtual void ShowDeviceState() = 0;
  virtual int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) = 0;
  // Indices of the macros the profile's keys use.
  virtual std::vector<int> CollectUsedMacros() = 0;
  // 0 done; -1 no memory for the macro image; a positive number: the image is that much too
  // large for the device and nothing was written.
  virtual int UploadMacros(const std::vector<int>& macros) = 0;
  virtual int WriteProfileKeyAssignments(int page) = 0;
  virtual void SaveProfile() = 0;
  // The profile `identity` is now called `name`; a device using it shows the new name at once.
  virtual void ProfileRenamed(const std::string& identity, const std::string& name) = 0;

  // The page shows its sub-page of tab `tab` (1 lighting ... 8 virtual surround).
  virtual void ShowSubPage(int tab) = 0;
  // After a profile reset: the audio-lighting document goes back to its template, and the
  // key page's write buttons are disabled (nothing left to write).
  virtual void ResetAudioLighting() = 0;
  virtual void DisableKeyWriteButtons() = 0;
};

}  // namespace tavlin::profiles::ui
