// The fixed tables of the light effects: brightness levels, the breathing and wave curves, the
// four fixed colours and the speed tables. Settings come from profiles and effect files, so every
// lookup is bounded: a level or speed beyond the table never reads past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/light_colour.h"

namespace tavlin::lighting {

// Brightness of levels 0-4.
inline constexpr std::array<uint8_t, 5> kBrightnessTable = {0, 80, 135, 195, 255};

// One breath: 0 up to 255 over 64 positions, then the same values back down.
inline constexpr std::array<uint8_t, 64> kBreathingRise = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
inline constexpr std::size_t kBreathingLength = 2 * kBreathingRise.size();  // 128

// One wave: 22 up to 255 over 48 positions, then the same values back down to 22.
inline constexpr std::array<uint8_t, 48> kWaveRise = {
    22,  22,  23,  24,  26,  28,  31,  35,  38,  42,  47,  52,  58,  63,  69,  76,
    83,  89,  97,  104, 111, 119, 127, 135, 142, 150, 158, 166, 173, 180, 188, 194,
    201, 208, 214, 219, 225, 230, 235, 239, 242, 246, 249, 251, 253, 254, 255, 255};
inline constexpr std::size_t kWaveLength = 2 * kWaveRise.size();  // 96

// The colours the four-colour effects step through.
inline constexpr std::array<Rgb, 4> kFixedColours = {Rgb{0, 255, 180}, Rgb{0, 255, 0}, Rgb{255, 255, 255},
                                                     Rgb{255, 0, 0}};

// Blink half-periods of speeds 0-4, in units of 200 ms.
inline constexpr std::array<uint8_t, 5> kBlinkPeriodUnits = {8, 6, 4, 2, 1};
inline constexpr uint32_t kBlinkUnitMs = 200;

// Passes of the preview thread between two steps of a light program, speeds 0-4; the spectrum
// step of a recorded effect has its own.
inline constexpr std::array<uint8_t, 5> kPassPeriods = {8, 6, 4, 2, 1};
inline constexpr std::array<uint8_t, 5> kSpectrumPassPeriods = {4, 4, 3, 2, 1};

// Levels above 4 show full brightness.
constexpr uint8_t BrightnessForLevel(uint8_t level) {
  return kBrightnessTable[level < kBrightnessTable.size() ? level : kBrightnessTable.size() - 1];
}

// Positions past the curve continue round it.
constexpr uint8_t BreathingCurve(std::size_t position) {
  const std::size_t p = position % kBreathingLength;
  return p < kBreathingRise.size() ? kBreathingRise[p] : kBreathingRise[kBreathingLength - 1 - p];
}

constexpr uint8_t WaveCurve(std::size_t position) {
  const std::size_t p = position % kWaveLength;
  return p < kWaveRise.size() ? kWaveRise[p] : kWaveRise[kWaveLength - 1 - p];
}

constexpr Rgb FixedColour(std::size_t index) { return kFixedColours[index % kFixedColours.size()]; }

// Speeds above 4 blink as fast as speed 4 (200 ms).
constexpr uint32_t BlinkPeriodMs(uint8_t speed) {
  const uint8_t units =
      kBlinkPeriodUnits[speed < kBlinkPeriodUnits.size() ? speed : kBlinkPeriodUnits.size() - 1];
  return units * kBlinkUnitMs;
}

// Speeds above 4 give 0: such a program steps on every pass.
constexpr uint8_t PassPeriod(uint8_t speed) { return speed < kPassPeriods.size() ? kPassPeriods[speed] : 0; }
constexpr uint8_t SpectrumPassPeriod(uint8_t speed) {
  return speed < kSpectrumPassPeriods.size() ? kSpectrumPassPeriods[speed] : 0;
}

}  // namespace tavlin::lighting
