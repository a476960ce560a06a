#pragma once

// Where a product's profile lives and how its driver loads it: the profile file named by the current
// identity in the product's folder, completed from the product's template, and the light configuration
// file beside it. Shared by every driver that keeps its settings in a profile.

#include <optional>
#include <string>

#include "devices/device_driver.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::devices {

// Points `data` at the files of profile `uuid`. False, and nothing set or made, when `uuid` is no plain
// file name (no profile yet, or a hostile identity) or the product has no folder.
bool BindProfileFiles(profiles::CBasicProfiledata& data, const DriverSetup& setup, const std::string& uuid);

struct LoadedProfile {
  bool loaded = false;  // the file gave a device document
  std::string name;     // "ProfileName"; empty when missing
};

// Binds and loads profile `uuid` into `data` (a missing or broken file reads as the template); nothing
// when the files cannot be bound.
std::optional<LoadedProfile> LoadProfileFile(profiles::CBasicProfiledata& data, const DriverSetup& setup,
                                             const std::string& uuid);

}  // namespace tavlin::devices
