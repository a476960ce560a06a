// Which light mode of each product family shows each synchronised effect, and how the current
// product's light record becomes the synchronised settings.
#pragma once

#include <cstdint>
#include <optional>

#include "devices/device_class_table.h"
#include "lighting/sync_effect.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

// The family's light mode for `effect`.
uint8_t SyncModeFor(lighting::SyncEffect effect, DeviceFamily family);
// The effect a family's light mode stands for; none for a mode that has no synchronised equivalent.
std::optional<lighting::SyncEffect> SyncEffectOfMode(uint8_t mode, DeviceFamily family);
// The settings the synchronisation takes from a product's light record; none when its mode has no
// synchronised equivalent.
std::optional<lighting::SyncLightSettings> SyncSettingsFrom(const profiles::LightInfoRecord& record,
                                                           DeviceFamily family);

}  // namespace tavlin::devices
