/*
 * Steps the mouse's own light effects for the preview. Each step function advances a phase kept in
 * the shared LightState (progress or levels). It then writes a colour and a scaled brightness into
 * the state's entries, either column by column through MouseColumn or light by light. The reactive
 * effect also keeps per-light phase and colour in a MouseReactive owned by the caller:
 * TriggerMouseReactive arms it and StepMouseReactive runs it down. RestartMouseColumnFlow sets up
 * the marked column that StepMouseColumnFlow then rotates.
 */
#include "products/mouse/mouse_light_effects.h"

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::lighting {
namespace {

// Limits handed to StepPhase: the hue wheel for the colourful wave and the flow, the wave curve
// for the single-colour wave.
constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr uint8_t kWaveLimit = static_cast<uint8_t>(kWaveLength);
constexpr std::size_t kWaveSpacing = 7;  // wave positions between neighbouring columns
constexpr uint8_t kFlowColourStep = 12;  // wheel positions between neighbouring flow columns
// Level change per reactive step: after a click the level sits at 255, so a flare fades to 0 in 17
// steps (17 × 15 = 255).
constexpr uint8_t kFlareStep = 15;
constexpr uint8_t kFullLevel = 255;
// Values of MouseReactive::phase; a light whose phase is neither is left at its level.
constexpr uint8_t kRising = 1;
constexpr uint8_t kFading = 2;

// Front to back; the last column has the logo light between its two.
constexpr std::array<std::size_t, 2> kColumn0 = {0, 13};
constexpr std::array<std::size_t, 2> kColumn1 = {1, 12};
constexpr std::array<std::size_t, 2> kColumn2 = {2, 11};
constexpr std::array<std::size_t, 2> kColumn3 = {3, 10};
constexpr std::array<std::size_t, 2> kColumn4 = {4, 9};
constexpr std::array<std::size_t, 2> kColumn5 = {5, 8};
constexpr std::array<std::size_t, 3> kColumn6 = {6, 14, 7};
constexpr std::array<std::span<const std::size_t>, kMouseColumns> kColumns = {
    kColumn0, kColumn1, kColumn2, kColumn3, kColumn4, kColumn5, kColumn6};

Rgb UserColour(const LightInfoRecord& settings) { return Rgb{settings.red, settings.green, settings.blue}; }

// A column past 6 gets an empty span from MouseColumn, so nothing is painted.
void PaintColumn(LightState& state, std::size_t column, LightEntry entry) {
  for (const std::size_t light : MouseColumn(column)) state.entries.Set(light, entry);
}

// A small linear congruential sequence: the flare colours need variety, not quality.
uint8_t NextColourIndex(uint32_t& seed) {
  // The seed lives in MouseReactive, so each click continues the sequence instead of repeating the
  // same colours.
  seed = seed * 1103515245u + 12345u;
  return static_cast<uint8_t>((seed >> 16) % kHueWheelSize);
}

}  // namespace

// Returning an empty span lets callers loop over any column number without a bounds check.
std::span<const std::size_t> MouseColumn(std::size_t column) {
  return column < kColumns.size() ? kColumns[column] : std::span<const std::size_t>{};
}

void StepMouseWave(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  if (settings.multiColor != 0) {
    // Each column sits 7 wheel positions further on, so at phase p column 3 shows HueColour(p + 1
    // + 21).
    progress.phase = StepPhase(settings.direction, kWheelLimit, progress.phase);
    for (std::size_t column = 0; column < kMouseColumns; ++column)
      PaintColumn(state, column,
                  LightEntry(HueColour(progress.phase + 1 + kWaveSpacing * column), brightness));
    return;
  }
  // The single-colour wave keeps the user's colour and moves only brightness, taken from WaveCurve
  // at each column's offset.
  progress.phase = StepPhase(settings.direction, kWaveLimit, progress.phase);
  for (std::size_t column = 0; column < kMouseColumns; ++column) {
    const uint8_t curve = WaveCurve(progress.phase + 1 + kWaveSpacing * column);
    PaintColumn(state, column, LightEntry(UserColour(settings), ScaleBrightness(brightness, curve)));
  }
}

void TriggerMouseReactive(LightState& state, MouseReactive& reactive) {
  for (std::size_t light = 0; light < kMouseLights; ++light) {
    reactive.phase[light] = kRising;
    reactive.colourIndex[light] = NextColourIndex(reactive.seed);
    state.levels.SetLevel(light, kFullLevel);
  }
}

// Every light is repainted on each step, including lights at rest, so a change of colour or
// brightness shows at once.
void StepMouseReactive(LightState& state, const LightInfoRecord& settings, MouseReactive& reactive) {
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  for (std::size_t light = 0; light < kMouseLights; ++light) {
    uint8_t level = state.levels.Level(light);
    if (reactive.phase[light] == kRising) {
      // Clamped before adding so the byte cannot wrap: a level of 250 becomes 255 and the flare
      // turns to fading.
      level = static_cast<uint8_t>(level > kFullLevel - kFlareStep ? kFullLevel : level + kFlareStep);
      if (level == kFullLevel) reactive.phase[light] = kFading;
    } else if (reactive.phase[light] == kFading) {
      // A light stays in fading at level 0, so it stays dark until the next click re-arms it.
      level = static_cast<uint8_t>(level < kFlareStep ? 0 : level - kFlareStep);
    }
    state.levels.SetLevel(light, level);
    const Rgb colour =
        settings.multiColor != 0 ? HueColour(reactive.colourIndex[light]) : UserColour(settings);
    state.entries.Set(light, LightEntry(colour, ScaleBrightness(brightness, level)));
  }
}

void StepMouseColumnFlow(LightState& state, const LightInfoRecord& settings) {
  EffectProgress& progress = state.progress;
  progress.phase = StepPhase(1, kWheelLimit, progress.phase);
  state.levels.ClearMarkedLevels();
  // Rotating before painting means the marked column moves one place each step, in the configured
  // direction.
  state.levels.RotateColumns(settings.direction);
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  // While the bright column enters at its starting end the columns keep their colours, so it keeps
  // the colour it started with.
  const std::size_t entryColumn = settings.direction != 0 ? 0 : kMouseColumns - 1;
  for (std::size_t column = 0; column < kMouseColumns; ++column) {
    state.levels.DecayLevel(column, settings.mode);
    Rgb colour = UserColour(settings);
    if (settings.multiColor != 0) {
      // The phase also advances inside the loop, so neighbouring columns take wheel positions 12
      // apart, and each call moves the phase 84 further on top of StepPhase.
      progress.phase = static_cast<uint8_t>(progress.phase + kFlowColourStep);
      // One test for all columns: while the entry column is lit, every column repaints the colour
      // its first light already has.
      const bool keep = state.levels.Level(entryColumn) != 0;
      colour = keep ? state.entries.Get(MouseColumn(column)[0]).colour() : HueColour(progress.phase);
    }
    PaintColumn(state, column, LightEntry(colour, ScaleBrightness(brightness, state.levels.Level(column))));
  }
}

void RestartMouseColumnFlow(LightState& state) {
  state.levels.ClearLevels();
  state.levels.SetColumnMark(0, 1);
}

}  // namespace tavlin::lighting
