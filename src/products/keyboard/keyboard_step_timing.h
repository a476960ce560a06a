// How often the keyboard's preview steps each light mode: a threshold of 2 ms counts per speed (0-4),
// so a step falls due every threshold x 2 ms (at least every 2 ms). Modes without a step of their own
// play the recorded effect on every pass instead.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tavlin::lighting::keyboard {

inline constexpr std::chrono::milliseconds kCountLength{2};

using SpeedThresholds = std::array<uint8_t, 5>;

// Mode 1 and the column pulse (2), the sweep, spectrum, breathing and four-colour breathing (3-5, 26),
// the edge ripple (16), the sparkle and colour run (10, 11), the band colour (30), every other stepped
// mode.
inline constexpr SpeedThresholds kWaveThresholds = {4, 4, 3, 2, 1};
inline constexpr SpeedThresholds kPulseThresholds = {4, 3, 2, 1, 0};
inline constexpr SpeedThresholds kSweepThresholds = {5, 4, 3, 2, 1};
inline constexpr SpeedThresholds kEdgeRippleThresholds = {10, 9, 8, 5, 2};
inline constexpr SpeedThresholds kSparkleThresholds = {20, 18, 14, 12, 8};
inline constexpr SpeedThresholds kBandColourThresholds = {2, 0, 0, 0, 0};
inline constexpr SpeedThresholds kOtherThresholds = {20, 12, 8, 5, 2};
// The sound visualisations step at one pace whatever the speed.
inline constexpr uint8_t kAudioThreshold = 2;

// Whether `mode` has no step of its own and plays the recorded effect: 0, 19 and above 30.
constexpr bool PlaysRecordedEffect(uint8_t mode) { return mode == 0 || mode == 19 || mode > 30; }

// The threshold of a stepped mode; speeds above 4 step like speed 4.
constexpr uint8_t StepThreshold(uint8_t mode, uint8_t speed) {
  const std::size_t s = speed < 5 ? speed : 4;
  if (mode == 29) return kAudioThreshold;
  if (mode == 1) return kWaveThresholds[s];
  if (mode == 2) return kPulseThresholds[s];
  if ((mode >= 3 && mode <= 5) || mode == 26) return kSweepThresholds[s];
  if (mode == 16) return kEdgeRippleThresholds[s];
  if (mode == 10 || mode == 11) return kSparkleThresholds[s];
  if (mode == 30) return kBandColourThresholds[s];
  return kOtherThresholds[s];
}

// Time from one step to the next.
constexpr std::chrono::milliseconds StepPeriod(uint8_t mode, uint8_t speed) {
  if (PlaysRecordedEffect(mode)) return kCountLength;
  const uint8_t threshold = StepThreshold(mode, speed);
  return kCountLength * (threshold > 0 ? threshold : 1);
}

}  // namespace tavlin::lighting::keyboard
