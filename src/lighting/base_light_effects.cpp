/*
 * Each base effect is one step: it advances the counters in the state's progress, then fills every
 * light entry with one colour and brightness. The breathing effects share StepBreath and
 * BreathBrightness, and the blinking effects share BlinkDue. Their colour comes from the hue
 * wheel, the fixed-colour table or the settings' own red, green and blue. Progress lives in
 * LightState between calls, so each step continues from the last.
 */
#include "lighting/base_light_effects.h"

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::lighting {
namespace {

constexpr uint8_t kBreathLimit = static_cast<uint8_t>(kBreathingLength);
constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr uint8_t kWheelColourStep = 16;
constexpr uint8_t kFixedColourCount = static_cast<uint8_t>(kFixedColours.size());

Rgb UserColour(const LightInfoRecord& settings) { return Rgb{settings.red, settings.green, settings.blue}; }

// Moves a wheel colour index 16 entries on, back to the first at the end of the wheel.
uint8_t NextWheelColour(uint8_t index) { return StepPhase(1, kWheelLimit, index, kWheelColourStep); }

uint8_t NextFixedColour(uint8_t index) { return StepPhase(1, kFixedColourCount, index); }

// Steps the breath; returns true when it has just started again.
bool StepBreath(EffectProgress& progress, const LightInfoRecord& settings) {
  progress.phase = StepPhase(settings.direction, kBreathLimit, progress.phase);
  // A phase of 0 marks a new breath, and only then do the callers change colour, so one colour
  // lasts a whole breathing curve.
  return progress.phase == 0;
}

uint8_t BreathBrightness(const EffectProgress& progress, const LightInfoRecord& settings) {
  // The curve value is scaled by the level's brightness: a curve value of 128 at brightness 255
  // gives 128 × 255 / 256 = 127.
  return ScaleBrightness(BreathingCurve(progress.phase), BrightnessForLevel(settings.brightness));
}

// Toggles the blink when its half-period is over; returns true when it did.
bool BlinkDue(EffectProgress& progress, const LightInfoRecord& settings, TickMs now) {
  // ElapsedMs subtracts as unsigned, so this check holds across the tick's wrap. The toggle time
  // is set to now rather than advanced by the period, so a late step pushes later toggles back
  // instead of catching up.
  if (ElapsedMs(progress.lastBlinkToggle, now) < BlinkPeriodMs(settings.speed)) return false;
  progress.blinkOn = !progress.blinkOn;
  progress.lastBlinkToggle = now;
  return true;
}

}  // namespace

void StepBreathingCycle(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  if (StepBreath(progress, settings)) progress.colourIndex = NextWheelColour(progress.colourIndex);
  const Rgb colour = settings.multiColor != 0 ? HueColour(progress.colourIndex) : UserColour(settings);
  state.entries.Fill(colour, BreathBrightness(progress, settings));
}

void StepBreathingFourColours(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  if (StepBreath(progress, settings)) progress.colourIndex = NextFixedColour(progress.colourIndex);
  state.entries.Fill(FixedColour(progress.colourIndex), BreathBrightness(progress, settings));
}

void StepStatic(LightState& state, const LightInfoRecord& settings) {
  state.entries.Fill(UserColour(settings), BrightnessForLevel(settings.brightness));
}

void StepSpectrum(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  // The phase doubles as the wheel position, so one full colour cycle takes as many steps as the
  // wheel has entries.
  progress.phase = StepPhase(settings.direction, kWheelLimit, progress.phase);
  state.entries.Fill(HueColour(progress.phase), BrightnessForLevel(settings.brightness));
}

void StepBlinkCycle(LightState& state, const LightInfoRecord& settings, TickMs now) {
  EffectProgress& progress = state.progress;
  // The colour index here is phase, and it moves on every toggle, off and on alike. Each on-off
  // cycle therefore takes two NextWheelColour steps between lit colours.
  if (BlinkDue(progress, settings, now)) progress.phase = NextWheelColour(progress.phase);
  if (!progress.blinkOn) {
    state.entries.AllOff();
    return;
  }
  const Rgb colour = settings.multiColor != 0 ? HueColour(progress.phase) : UserColour(settings);
  state.entries.Fill(colour, BrightnessForLevel(settings.brightness));
}

void StepBlinkFourColours(LightState& state, const LightInfoRecord& settings, TickMs now) {
  EffectProgress& progress = state.progress;
  // The next colour each time the lights come on: advancing on every toggle would only ever show
  // two of the four.
  if (BlinkDue(progress, settings, now) && progress.blinkOn) progress.phase = NextFixedColour(progress.phase);
  if (!progress.blinkOn) {
    state.entries.AllOff();
    return;
  }
  state.entries.Fill(FixedColour(progress.phase), BrightnessForLevel(settings.brightness));
}

void LightsOff(LightState& state) { state.entries.AllOff(); }

}  // namespace tavlin::lighting
