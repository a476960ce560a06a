// What the light page needs from the device it belongs to. The device pages implement it;
// the page calls it on the UI thread when the user changes the lighting.
#pragma once

#include "profiles/profile_records.h"

namespace tavlin::lighting {

class LightPageDevice {
 public:
  virtual ~LightPageDevice() = default;

  // The device's current light record; the page changes only the fields it shows.
  virtual profiles::LightInfoRecord LightSettings() const = 0;
  // Stores the record on the device and in its profile data.
  virtual void SetLightSettings(const profiles::LightInfoRecord& settings) = 0;
  virtual void SaveProfile() = 0;
  // Sends the settings to the device (the page passes page 0, value 0, flag 1).
  virtual int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) = 0;
  // Takes the device out of the lighting synchronisation across devices.
  virtual void ClearSynchronisedLighting() = 0;

  // Keyboards: the audio modes' colours; they are stored, saved and sent like the light record.
  // Devices without audio modes keep none.
  virtual profiles::AudioLightRecord AudioLightSettings() const { return {}; }
  virtual void SetAudioLightSettings(const profiles::AudioLightRecord& /*record*/) {}

  // Keyboards: the custom light scheme chosen in "light_combo_custommodeSelect", and the
  // custom colour editing for lit (true) or unlit keys. Other devices ignore them.
  virtual void SelectCustomLightScheme(int /*index*/) {}
  virtual void EditCustomColour(bool /*litKeys*/) {}
};

}  // namespace tavlin::lighting
