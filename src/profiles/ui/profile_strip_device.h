// What the profile strip asks of its device: the profile switch and the profile reset, run by the
// device's one switch sequence; the strip only turns the result into what the user is told.
#pragma once

#include <string>

#include "devices/profile_switch.h"

namespace tavlin::profiles::ui {

class ProfileStripDevice {
 public:
  virtual ~ProfileStripDevice() = default;

  // The device takes `identity` as its profile: loaded, shown, sent and saved.
  virtual devices::ProfileSwitchResult SwitchToProfile(const std::string& identity,
                                                       devices::ScreenSize screen) = 0;
  // The profile `identity`, whose file was just reset to the template, is loaded, shown and sent again.
  virtual devices::ProfileSwitchResult ResetToProfile(const std::string& identity,
                                                      devices::ScreenSize screen) = 0;
  // The profile `identity` is now called `name`; a device using it shows the new name at once.
  virtual void ProfileRenamed(const std::string& identity, const std::string& name) = 0;

  // The page shows its sub-page of tab `tab` (1 lighting ... 8 virtual surround).
  virtual void ShowSubPage(int tab) = 0;
};

}  // namespace tavlin::profiles::ui
