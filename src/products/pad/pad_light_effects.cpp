#include "products/pad/pad_light_effects.h"

#include <span>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::lighting {
namespace {

constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr uint8_t kWaveLimit = static_cast<uint8_t>(kWaveLength);
constexpr std::size_t kWaveSpacing = 7;   // wave positions between neighbouring lights
constexpr uint8_t kFlowColourStep = 12;   // wheel positions between neighbouring flow units
constexpr std::size_t kPairedPlaces = 8;  // the paired flow's marks travel over the first places only

Rgb UserColour(const LightInfoRecord& settings) { return Rgb{settings.red, settings.green, settings.blue}; }

// One unit of a flow: the lights it lights together.
using Unit = std::span<const std::size_t>;

struct FlowShape {
  std::size_t unitCount;
  std::size_t places;       // column places the marks travel over
  uint8_t rotateDirection;  // towards the end when nonzero
};

// Moves the marks on every second step, re-lighting the marked units first.
void AdvanceMarks(LightState& state, PadFlowProgress& flow, const FlowShape& shape) {
  if (flow.passes > 1) {
    flow.passes = 0;
    state.levels.ClearMarkedLevels(state.entries.size());
    state.levels.RotateColumns(shape.rotateDirection, shape.places);
  }
  ++flow.passes;
}

// Decays every unit and paints its lights. `lightsOf(u)` gives the lights of unit u, the first of
// which holds the unit's present colour.
template <typename LightsOf>
void PaintFlow(LightState& state, const LightInfoRecord& settings, const FlowShape& shape,
               LightsOf lightsOf) {
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  // While the band lights the unit at its starting end the units keep their colours, so a band
  // keeps the colour it started with.
  const std::size_t entryUnit = settings.direction != 0 ? 0 : shape.unitCount - 1;
  for (std::size_t unit = 0; unit < shape.unitCount; ++unit) {
    state.levels.DecayLevel(unit, settings.mode);
    const bool keepColours = state.levels.Level(entryUnit) != 0;
    const auto lights = lightsOf(unit);
    Rgb colour = UserColour(settings);
    if (settings.multiColor != 0) {
      state.progress.phase = static_cast<uint8_t>(state.progress.phase + kFlowColourStep);
      colour = keepColours ? state.entries.Get(lights[0]).colour() : HueColour(state.progress.phase);
    }
    const LightEntry entry(colour, ScaleBrightness(brightness, state.levels.Level(unit)));
    for (const std::size_t light : lights) state.entries.Set(light, entry);
  }
}

}  // namespace

void StepPadWave(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  if (settings.multiColor != 0) {
    progress.phase = StepPhase(settings.direction, kWheelLimit, progress.phase);
    for (std::size_t i = 0; i < state.entries.size(); ++i)
      state.entries.Set(i, LightEntry(HueColour(progress.phase + 1 + kWaveSpacing * i), brightness));
    return;
  }
  progress.phase = StepPhase(settings.direction, kWaveLimit, progress.phase);
  for (std::size_t i = 0; i < state.entries.size(); ++i) {
    const uint8_t curve = WaveCurve(progress.phase + 1 + kWaveSpacing * i);
    state.entries.Set(i, LightEntry(UserColour(settings), ScaleBrightness(brightness, curve)));
  }
}

void StepPadFlow(LightState& state, const LightInfoRecord& settings, PadFlowProgress& flow) {
  state.progress.phase = StepPhase(settings.direction, kWheelLimit, state.progress.phase);
  const std::size_t count = state.entries.size();
  if (count == 0) return;
  const FlowShape shape{count, kColumnPlaces, settings.direction};
  AdvanceMarks(state, flow, shape);
  std::array<std::size_t, 1> light{};
  PaintFlow(state, settings, shape, [&light](std::size_t unit) {
    light[0] = unit;
    return Unit(light);
  });
}

void StepPadPairedFlow(LightState& state, const LightInfoRecord& settings, PadFlowProgress& flow) {
  state.progress.phase = StepPhase(settings.direction, kWheelLimit, state.progress.phase);
  const FlowShape shape{kPadLightPairs.size(), kPairedPlaces,
                        settings.direction == 0 ? uint8_t{1} : uint8_t{0}};
  AdvanceMarks(state, flow, shape);
  std::array<std::size_t, 2> pair{};
  PaintFlow(state, settings, shape, [&pair](std::size_t unit) {
    pair = {kPadLightPairs[unit].first, kPadLightPairs[unit].second};
    return Unit(pair);
  });
}

void RestartPadFlow(LightState& state, PadFlowProgress& flow) {
  state.levels.ClearLevels();
  state.levels.SetColumnMark(0, 1);
  flow.passes = 2;  // the band lights up on the first step
}

}  // namespace tavlin::lighting
