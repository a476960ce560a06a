// How much a per-light level loses on each decay step. A level at or above a row's threshold loses
// that row's amount (first matching row); a level of 0 stays 0.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tavlin::lighting {

struct DecayStep {
  uint8_t threshold;
  uint8_t loss;
};

// Light mode 0 (and the loudness rings of the audio visualisations).
inline constexpr std::array<DecayStep, 5> kDecayMode0 = {{{128, 40}, {64, 30}, {32, 15}, {17, 8}, {1, 1}}};

// Light modes 11 and 29: a finer, longer glow.
inline constexpr std::array<DecayStep, 9> kDecayGlow = {
    {{144, 45}, {128, 40}, {112, 35}, {96, 30}, {80, 25}, {64, 20}, {32, 10}, {17, 5}, {1, 1}}};

// Every other mode.
inline constexpr std::array<DecayStep, 5> kDecayDefault = {{{128, 40}, {64, 30}, {32, 10}, {17, 8}, {1, 1}}};

constexpr std::span<const DecayStep> DecayStepsForMode(uint8_t mode) {
  if (mode == 0) return kDecayMode0;
  if (mode == 11 || mode == 29) return kDecayGlow;
  return kDecayDefault;
}

}  // namespace tavlin::lighting
