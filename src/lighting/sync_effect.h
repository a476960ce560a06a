// The effect every synchronised product shows: one colour per step, computed once on the host and
// sent to all of them, so keyboard, mouse, pad and headset breathe, blink and cycle together.
#pragma once

#include <cstdint>

#include "lighting/light_colour.h"

namespace tavlin::lighting {

enum class SyncEffect : uint8_t { Breathing = 0, Steady = 1, Blinking = 2, ColourCycle = 3, Off = 4 };
inline constexpr int kSyncEffectCount = 5;

struct SyncLightSettings {
  SyncEffect effect = SyncEffect::Steady;
  uint8_t brightness = 0;   // level 0-4
  uint8_t speed = 0;        // 0-4
  uint8_t direction = 0;    // breathing runs forward through the curve when non-zero
  uint8_t colourCycle = 0;  // breathing and blinking take the hue wheel's colours when non-zero
  Rgb colour;

  bool operator==(const SyncLightSettings&) const = default;
};

// The host counts 2 ms ticks; a step comes every StepIntervalTicks(speed) of them.
inline constexpr uint32_t kSyncTickMs = 2;
// 28, 23, 18, 13, 7 ticks for speeds 0-4; speeds above 4 step as fast as 4.
uint32_t SyncStepIntervalTicks(uint8_t speed);
inline uint32_t SyncStepIntervalMs(uint8_t speed) { return SyncStepIntervalTicks(speed) * kSyncTickMs; }
// Blinking toggles at most every step interval × 100 ms.
inline uint32_t SyncBlinkToggleMs(uint8_t speed) { return SyncStepIntervalTicks(speed) * 100; }

// The working state of the synchronised effect: positions on the breathing curve and the hue wheel,
// and the blink state. Step() advances it by one step of `settings.effect` and returns the light
// entry every synchronised light shows. `nowMs` is the light clock (blinking toggles by time).
class SyncEffectStepper {
 public:
  LightEntry Step(const SyncLightSettings& settings, uint32_t nowMs);

  uint8_t breathingPosition() const { return breathing_; }

 private:
  LightEntry Breathe(const SyncLightSettings& settings);
  LightEntry Blink(const SyncLightSettings& settings, uint32_t nowMs);
  LightEntry Cycle(const SyncLightSettings& settings);

  uint8_t breathing_ = 0;        // 0-127
  uint8_t breathingColour_ = 0;  // 0-191
  bool blinkOn_ = false;
  bool blinkStarted_ = false;
  uint32_t lastToggleMs_ = 0;
  uint8_t blinkColour_ = 0;  // 0-191
  uint8_t cycle_ = 0;        // 0-191
};

}  // namespace tavlin::lighting
