/*
 * Advances one shared effect state by a step and returns the single light entry that every
 * synchronised light shows. Breathing and colour cycling move one position per call, so their pace
 * comes from how often the caller steps. Blinking toggles by elapsed time on the light clock. Each
 * effect keeps its own position, so switching away and back resumes where it left off.
 */
#include "lighting/sync_effect.h"

#include <array>

#include "lighting/hue_wheel.h"
#include "lighting/light_clock.h"
#include "lighting/light_tables.h"

namespace tavlin::lighting {
namespace {

constexpr std::array<uint8_t, 5> kStepIntervalTicks = {28, 23, 18, 13, 7};
constexpr uint8_t kBreathingColourStride = 16;
constexpr uint8_t kBlinkColourStride = 14;

uint8_t Advance(uint8_t position, uint8_t stride, std::size_t size) {
  // The sum is done in int, so on the 192-colour wheel 191 + 16 = 207 wraps to 15 instead of
  // overflowing the byte first.
  return static_cast<uint8_t>((position + stride) % size);
}

}  // namespace

uint32_t SyncStepIntervalTicks(uint8_t speed) {
  // Example: speed 2 gives 18 ticks, and speed 9 is clamped to the last entry, 7.
  return kStepIntervalTicks[speed < kStepIntervalTicks.size() ? speed : kStepIntervalTicks.size() - 1];
}

LightEntry SyncEffectStepper::Step(const SyncLightSettings& settings, uint32_t nowMs) {
  switch (settings.effect) {
    case SyncEffect::Breathing:
      return Breathe(settings);
    case SyncEffect::Steady:
      return LightEntry(settings.colour, BrightnessForLevel(settings.brightness));
    case SyncEffect::Blinking:
      return Blink(settings, nowMs);
    case SyncEffect::ColourCycle:
      return Cycle(settings);
    case SyncEffect::Off:
      break;
  }
  return kLightOff;
}

LightEntry SyncEffectStepper::Breathe(const SyncLightSettings& settings) {
  // Going backward adds the length before subtracting, so position 0 wraps to the last position
  // instead of underflowing.
  breathing_ = settings.direction != 0
                   ? static_cast<uint8_t>((breathing_ + 1) % kBreathingLength)
                   : static_cast<uint8_t>((breathing_ + kBreathingLength - 1) % kBreathingLength);
  Rgb colour = settings.colour;
  if (settings.colourCycle != 0) {
    // A new colour with every breath, taken while the lights are dark.
    if (breathing_ <= 1) breathingColour_ = Advance(breathingColour_, kBreathingColourStride, kHueWheelSize);
    colour = kHueWheel[breathingColour_];
  }
  return LightEntry(colour, ScaleBrightness(BrightnessForLevel(settings.brightness), BreathingCurve(breathing_)));
}

LightEntry SyncEffectStepper::Blink(const SyncLightSettings& settings, uint32_t nowMs) {
  // The first call toggles at once and turns the light on. Later toggles wait for the interval,
  // for example 18 × 100 = 1800 ms at speed 2.
  if (!blinkStarted_ || ElapsedMs(lastToggleMs_, nowMs) >= SyncBlinkToggleMs(settings.speed)) {
    blinkStarted_ = true;
    blinkOn_ = !blinkOn_;
    lastToggleMs_ = nowMs;
    // The hue moves on every toggle, on and off alike, so two lit blinks in a row are 28 places
    // apart.
    blinkColour_ = Advance(blinkColour_, kBlinkColourStride, kHueWheelSize);
  }
  if (!blinkOn_) return kLightOff;
  const Rgb colour = settings.colourCycle != 0 ? kHueWheel[blinkColour_] : settings.colour;
  return LightEntry(colour, BrightnessForLevel(settings.brightness));
}

LightEntry SyncEffectStepper::Cycle(const SyncLightSettings& settings) {
  // One place per step, so a full turn takes as many steps as the wheel has colours.
  cycle_ = Advance(cycle_, 1, kHueWheelSize);
  return LightEntry(kHueWheel[cycle_], BrightnessForLevel(settings.brightness));
}

}  // namespace tavlin::lighting
