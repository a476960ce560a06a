/*
 * Maps each synchronised effect to the light mode code each product family uses for it, and back,
 * through one fixed table. It also builds the synchronised settings from a light record whose mode
 * maps back to an effect.
 */
#include "devices/light_sync_modes.h"

#include <array>

namespace tavlin::devices {
namespace {

using lighting::SyncEffect;

// Rows: breathing, steady, blinking, colour cycle, off. Columns: keyboard, mouse, pad, headset.
constexpr std::array<std::array<uint8_t, 4>, lighting::kSyncEffectCount> kSyncModes = {{
    {5, 2, 2, 2},
    {6, 3, 3, 3},
    {23, 4, 4, 4},
    {4, 1, 1, 1},
    {28, 10, 8, 8},
}};

constexpr std::size_t Column(DeviceFamily family) {
  switch (family) {
    case DeviceFamily::Keyboard:
      return 0;
    case DeviceFamily::Mouse:
      return 1;
    case DeviceFamily::MousePad:
      return 2;
    case DeviceFamily::Headset:
      return 3;
  }
  // Reached only for a value outside the four named families, which falls back to the keyboard
  // column.
  return 0;
}

}  // namespace

uint8_t SyncModeFor(SyncEffect effect, DeviceFamily family) {
  // Example: blinking (row 2) on a keyboard (column 0) gives 23.
  return kSyncModes[static_cast<std::size_t>(effect)][Column(family)];
}

std::optional<SyncEffect> SyncEffectOfMode(uint8_t mode, DeviceFamily family) {
  for (std::size_t row = 0; row < kSyncModes.size(); ++row)
    if (kSyncModes[row][Column(family)] == mode) return static_cast<SyncEffect>(row);
  return std::nullopt;
}

std::optional<lighting::SyncLightSettings> SyncSettingsFrom(const profiles::LightInfoRecord& record,
                                                           DeviceFamily family) {
  const std::optional<SyncEffect> effect = SyncEffectOfMode(record.mode, family);
  if (!effect) return std::nullopt;
  lighting::SyncLightSettings settings;
  settings.effect = *effect;
  settings.brightness = record.brightness;
  settings.speed = record.speed;
  settings.direction = record.direction;
  settings.colourCycle = record.multiColor;
  settings.colour = lighting::Rgb{record.red, record.green, record.blue};
  return settings;
}

}  // namespace tavlin::devices
