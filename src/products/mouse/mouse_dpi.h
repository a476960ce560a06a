// The mouse's DPI scale. Profiles and the settings block keep each stage's resolution as a slider
// step; the page shows dots per inch. The limits come from the mouse's information block: DPI step,
// lowest DPI and highest step, and a sensor code, where sensor 13093 switches to 200 DPI a step
// above step 48.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "hid/generic_commands.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

struct SensorLimits {
  uint16_t sensorCode = 0;   // information bytes 9-10
  uint8_t dpiStep = 0;       // byte 11
  uint16_t highestStep = 0;  // bytes 12-13
  uint16_t lowestDpi = 0;    // bytes 14-15

  bool operator==(const SensorLimits&) const = default;
};

inline constexpr uint16_t kExtendedScaleSensor = 13093;
// Past this step the extended scale adds kExtendedDpiPerStep a step.
inline constexpr int kExtendedScaleFromStep = 48;
inline constexpr int kExtendedDpiPerStep = 200;
inline constexpr std::size_t kMouseStageCount = 5;

SensorLimits SensorLimitsOf(const hid::DeviceInfoBlock& info);

// The DPI a slider step stands for.
int StepToDpi(const SensorLimits& limits, int step);
// The step for a typed DPI: the highest step whose DPI does not pass it, so every step shown comes
// back as itself. Below the lowest DPI gives step 0; past the highest step gives the highest step
// (when the mouse reported one); a mouse that reported no DPI step gives 0.
int DpiToStep(const SensorLimits& limits, int dpi);
// The DPI of the highest step.
int HighestDpi(const SensorLimits& limits);

// Which stages' enable checks the user may change: never the current stage's, and never the only
// stage still enabled, so at least one stage always stays in the cycle.
std::array<bool, kMouseStageCount> EnableChecksUsable(std::span<const profiles::DpiStageRecord> stages,
                                                      int currentStage);

}  // namespace tavlin::devices
