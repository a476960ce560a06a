/*
 * Converts the mouse's DPI slider steps to dots per inch and back, using limits parsed from its
 * information block. It also decides which stage enable checks may be toggled. StepToDpi is
 * linear; the extended sensor switches to 200 DPI a step past step 48. DpiToStep inverts this with
 * integer division, so every step comes back as itself.
 */
#include "products/mouse/mouse_dpi.h"

#include <algorithm>

namespace tavlin::devices {

namespace {

// Reads two bytes little-endian: bytes 0x34, 0x12 give 0x1234.
uint16_t U16At(const hid::DeviceInfoBlock& info, std::size_t at) {
  return static_cast<uint16_t>(info[at] | info[at + 1] << 8);
}

bool Extended(const SensorLimits& limits) { return limits.sensorCode == kExtendedScaleSensor; }

}  // namespace

SensorLimits SensorLimitsOf(const hid::DeviceInfoBlock& info) {
  constexpr std::size_t kSensorCode = 9;
  constexpr std::size_t kDpiStep = 11;
  constexpr std::size_t kHighestStep = 12;
  constexpr std::size_t kLowestDpi = 14;
  return {U16At(info, kSensorCode), info[kDpiStep], U16At(info, kHighestStep), U16At(info, kLowestDpi)};
}

int StepToDpi(const SensorLimits& limits, int step) {
  const int s = limits.dpiStep;
  const int m = limits.lowestDpi;
  if (Extended(limits) && step > kExtendedScaleFromStep)
    return kExtendedScaleFromStep * s + kExtendedDpiPerStep * (step - kExtendedScaleFromStep) + m;
  return step * s + m;
}

int DpiToStep(const SensorLimits& limits, int dpi) {
  if (limits.dpiStep == 0) return 0;
  dpi = std::max(dpi, static_cast<int>(limits.lowestDpi));
  const int turn = StepToDpi(limits, kExtendedScaleFromStep);
  int step = 0;
  if (Extended(limits) && dpi > turn) {
    // Continuing the example, the turn is 2500, so 2900 → 48 + 400 / 200 = 50.
    step = kExtendedScaleFromStep + (dpi - turn) / kExtendedDpiPerStep;
  } else {
    // Division rounds down, so 649 DPI → 549 / 50 = step 10.
    step = (dpi - limits.lowestDpi) / limits.dpiStep;
  }
  // A highest step of 0 counts as unreported, and then the step has no upper bound.
  if (limits.highestStep > 0) step = std::min(step, static_cast<int>(limits.highestStep));
  return step;
}

int HighestDpi(const SensorLimits& limits) { return StepToDpi(limits, limits.highestStep); }

std::array<bool, kMouseStageCount> EnableChecksUsable(std::span<const profiles::DpiStageRecord> stages,
                                                      int currentStage) {
  // At most five stages count; with fewer, the remaining entries stay false.
  const std::size_t shown = std::min(stages.size(), kMouseStageCount);
  const auto enabled =
      std::count_if(stages.begin(), stages.begin() + static_cast<std::ptrdiff_t>(shown),
                    [](const profiles::DpiStageRecord& stage) { return stage.enabled != 0; });
  std::array<bool, kMouseStageCount> usable{};
  for (std::size_t i = 0; i < shown; ++i) {
    const bool lastEnabled = stages[i].enabled != 0 && enabled == 1;
    // A stage is locked when it is the current one or the only enabled one.
    usable[i] = static_cast<int>(i) != currentStage && !lastEnabled;
  }
  return usable;
}

}  // namespace tavlin::devices
