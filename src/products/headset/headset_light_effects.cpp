/*
 * Advances the headset's wave by one frame in place. It moves progress.phase in the set direction
 * and writes one entry per light, either a hue-wheel colour or the user's colour at a brightness
 * shaped by the wave curve.
 */
#include "products/headset/headset_light_effects.h"

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::headset {

namespace {

constexpr auto kWheelLimit = static_cast<uint8_t>(lighting::kHueWheelSize);
constexpr auto kWaveLimit = static_cast<uint8_t>(lighting::kWaveLength);
constexpr std::size_t kWheelSpacing = 16;
constexpr std::size_t kWaveSpacing = 10;
constexpr uint8_t kWaveStep = 3;

}  // namespace

void StepWheelWave(lighting::LightState& state, const profiles::LightInfoRecord& settings) {
  using lighting::LightEntry;
  lighting::EffectProgress& progress = state.progress;
  // The settings level is turned into the brightness carried by every entry.
  const uint8_t brightness = lighting::BrightnessForLevel(settings.brightness);
  if (settings.multiColor != 0) {
    progress.phase = lighting::StepPhase(settings.direction, kWheelLimit, progress.phase);
    for (std::size_t i = 0; i < state.entries.size(); ++i)
      state.entries.Set(i, LightEntry(lighting::HueColour(progress.phase + 1 + kWheelSpacing * i), brightness));
    return;
  }
  // The single-colour wave moves three curve places per frame within the wave length.
  progress.phase = lighting::StepPhase(settings.direction, kWaveLimit, progress.phase, kWaveStep);
  const lighting::Rgb colour{settings.red, settings.green, settings.blue};
  for (std::size_t i = 0; i < state.entries.size(); ++i) {
    const uint8_t curve = lighting::WaveCurve(progress.phase + kWaveSpacing * i);
    // The user's colour stays fixed; only its brightness follows the curve, scaled from the level
    // brightness.
    state.entries.Set(i, LightEntry(colour, lighting::ScaleBrightness(brightness, curve)));
  }
}

}  // namespace tavlin::headset
