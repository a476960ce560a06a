// The steps of the keyboard's own light modes (all but the sound modes).
#include <algorithm>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace tavlin::lighting {

using namespace keyboard;

namespace {

// The step limits, narrowed to bytes for StepPhase: the hue wheel, wave and breathing lengths.
constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr uint8_t kWaveLimit = static_cast<uint8_t>(kWaveLength);
constexpr uint8_t kBreathLimit = static_cast<uint8_t>(kBreathingLength);
constexpr uint8_t kFullLevel = 255;
constexpr uint8_t kColumnHueSpacing = 7;
constexpr uint8_t kFlareRise = 15;
constexpr uint8_t kFlareFall = 5;
constexpr uint8_t kReactiveColourStep = 7;
constexpr std::size_t kSparklesPerStep = 6;
constexpr uint8_t kRainColumn = 9;
constexpr uint8_t kTopBit = 0x01;
constexpr uint8_t kBelowGridBit = 6;
constexpr uint8_t kEdgeStartColumn = 1;
constexpr uint8_t kEdgeEndColumn = 22;
constexpr uint8_t kFillLevel = 254;
constexpr uint8_t kFillLastPosition = kLightCount - 1;
constexpr uint8_t kTwinkleEnd = 192;
constexpr uint8_t kSnakeFall = 5;
constexpr uint8_t kSnakeColourStep = 3;
constexpr std::size_t kCascadeCurtainFrames = kCascadeFrames.size();
constexpr uint8_t kCascadePairSteps = 31;
constexpr uint8_t kCascadeWaitLight = 72;
constexpr uint8_t kCascadeSeedLight = 52;
constexpr uint8_t kCascadeEndLight = 124;

Rgb UserColour(const LightInfoRecord& settings) { return Rgb{settings.red, settings.green, settings.blue}; }
// Maps the record's brightness level through BrightnessForLevel; every step below uses the result
// as its base brightness.
uint8_t TableBrightness(const LightInfoRecord& settings) { return BrightnessForLevel(settings.brightness); }

// The hue mode 17 shows for its "ZZCCLedMode".
uint8_t FixedSchemeHue(uint8_t scheme) {
  constexpr std::array<uint8_t, 4> kHues = {174, 25, 70, 95};
  // A scheme past the four listed falls back to the first hue: scheme 2 gives 70, scheme 9 gives
  // 174.
  return kHues[scheme < kHues.size() ? scheme : 0];
}

}  // namespace

// Column c asks for hue firstHue + 7 × c, so neighbouring columns sit 7 hue steps apart; with
// firstHue 10, column 3 asks for hue 31.
void KeyboardLightEffects::PaintColumnHues(uint8_t firstHue, uint8_t brightness) {
  for (std::size_t c = 0; c < kColumns; ++c)
    PaintColumn(c, LightEntry(HueColour(firstHue + kColumnHueSpacing * c), brightness));
}

void KeyboardLightEffects::StepWave(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  const uint8_t brightness = TableBrightness(settings);
  // Colourful waves run the phase round the hue wheel and paint column hues starting one past the
  // phase. Single-colour waves run it over the wave length and dim the user's colour by the wave
  // curve, with column c reading the curve 2c positions further on.
  if (settings.multiColor != 0) {
    phase = StepPhase(settings.direction, kWheelLimit, phase);
    return PaintColumnHues(static_cast<uint8_t>(phase + 1), brightness);
  }
  phase = StepPhase(settings.direction, kWaveLimit, phase);
  for (std::size_t c = 0; c < kColumns; ++c)
    PaintColumn(c, LightEntry(UserColour(settings), ScaleBrightness(brightness, WaveCurve(phase + 1 + 2 * c))));
}

void KeyboardLightEffects::StepColumnPulse(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  const uint8_t brightness = TableBrightness(settings);
  if (settings.multiColor != 0) {
    phase = StepPhase(settings.direction, kWheelLimit, phase);
    return PaintColumnHues(phase, brightness);
  }
  phase = StepPhase(settings.direction, kWaveLimit, phase);
  for (std::size_t c = 0; c < kColumns; ++c) {
    // The curve index wraps at kWaveLength, so column c reads the pulse 7c positions ahead of
    // column 0.
    const uint8_t pulse = kPulseCurve[(phase + kColumnHueSpacing * c) % kWaveLength];
    PaintColumn(c, LightEntry(UserColour(settings), ScaleBrightness(brightness, pulse)));
  }
}

void KeyboardLightEffects::StepSweep(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  const uint8_t brightness = TableBrightness(settings);
  const bool colourful = settings.multiColor != 0;
  // The phase runs over the hue wheel when colourful and over the wave otherwise; light n of the
  // sweep order reads it 5n positions further on.
  phase = StepPhase(settings.direction, colourful ? kWheelLimit : kWaveLimit, phase);
  for (std::size_t n = 0; n < kSweepOrder.size(); ++n) {
    const LightEntry entry = colourful
                                 ? LightEntry(HueColour(phase + 5 * n), brightness)
                                 : LightEntry(UserColour(settings), ScaleBrightness(brightness, WaveCurve(phase + 5 * n)));
    lights_.entries.Set(kSweepOrder[n], entry);
  }
}

void KeyboardLightEffects::StepKeyboardBreathing(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  // Breathing always steps forward, whatever the direction setting, and every column shares the
  // one curve brightness.
  phase = StepPhase(1, kBreathLimit, phase);
  const uint8_t brightness = ScaleBrightness(TableBrightness(settings), BreathingCurve(phase));
  for (std::size_t c = 0; c < kColumns; ++c) {
    // Colourful breathing uses fixed hues, 7 × c for column c; they do not move with the phase.
    const Rgb colour = settings.multiColor != 0 ? HueColour(kColumnHueSpacing * c) : UserColour(settings);
    PaintColumn(c, LightEntry(colour, brightness));
  }
}

void KeyboardLightEffects::StepKeyboardStatic(const LightInfoRecord& settings) {
  const uint8_t brightness = TableBrightness(settings);
  if (settings.multiColor == 0) {
    lights_.entries.Fill(UserColour(settings), brightness);
    return;
  }
  constexpr uint8_t kInnerHue = 138;
  constexpr uint8_t kRingHueStep = 12;
  // Ring r gets hue 138 − 12r, so each ring outward sits 12 hue steps lower. Only lights below the
  // light count and in the sweep order are set; any other light keeps its last entry.
  for (std::size_t ring = 0; ring < kRingCount; ++ring) {
    const Rgb colour = HueColour(kInnerHue - kRingHueStep * ring);
    for (const uint8_t light : kRings[ring]) {
      if (light < kLightCount && InSweepOrder(light)) lights_.entries.Set(light, LightEntry(colour, brightness));
    }
  }
}

void KeyboardLightEffects::StepReactiveKeys(const LightInfoRecord& settings) {
  constexpr uint8_t kRising = static_cast<uint8_t>(KeyAction::kPress);
  constexpr uint8_t kFading = static_cast<uint8_t>(KeyAction::kRelease);
  // reactive_ holds each light's key action. A pressed light climbs 15 per step up to 255, and a
  // released one falls 5 per step: 12 goes to 7, then 2, then 0. At 0 its action is cleared, so
  // the light stops counting as fading.
  for (uint8_t light = 0; light < kLightCount; ++light) {
    uint8_t level = lights_.levels.Level(light);
    if (reactive_[light] == kRising) level = static_cast<uint8_t>(std::min<int>(kFullLevel, level + kFlareRise));
    if (reactive_[light] == kFading) {
      level = static_cast<uint8_t>(level > kFlareFall ? level - kFlareFall : 0);
      if (level == 0) reactive_[light] = 0;
    }
    lights_.levels.SetLevel(light, level);
    PaintLevelled(light, settings);
  }
}

void KeyboardLightEffects::StepReactiveColour(const LightInfoRecord& settings) {
  // Levels take the masks as they stand before Propagate moves them. Each light then decays, its
  // colour index steps 7 round the wheel, and it is painted.
  MasksToLevels(settings);
  masks_.Propagate();
  for (uint8_t light = 0; light < kLightCount; ++light) {
    lights_.levels.DecayLevel(light, settings.mode);
    colourIndex_[light] = StepPhase(1, kWheelLimit, colourIndex_[light], kReactiveColourStep);
    PaintLevelled(light, settings);
  }
}

void KeyboardLightEffects::StepRipple(const LightInfoRecord& settings) {
  MasksToLevels(settings);
  // Like the colour mode, levels come from the masks before they move, here along rows; only
  // sweep-order lights are decayed and painted.
  masks_.TravelRow();
  DecayAndPaint(settings, settings.mode, true);
}

void KeyboardLightEffects::StepSparkle(const LightInfoRecord& settings) {
  // Six picks a step flash to full level with a random hue, and a light may be picked more than
  // once. Decay follows kModeSparkle rather than the settings' mode.
  for (std::size_t i = 0; i < kSparklesPerStep; ++i) {
    const uint8_t light = kSparkleLights[kSparklePool[NextRandom(kSparklePool.size())]];
    lights_.levels.SetLevel(light, kFullLevel);
    colourIndex_[light] = NextRandom(kHueWheelSize);
  }
  DecayAndPaint(settings, kModeSparkle, false);
}

void KeyboardLightEffects::StepColourRun(const LightInfoRecord& settings) {
  const uint8_t brightness = TableBrightness(settings);
  for (uint8_t light = 0; light < kLightCount; ++light) {
    // Each light's colour index steps by one on its own, ignoring the direction setting.
    colourIndex_[light] = StepPhase(1, kWheelLimit, colourIndex_[light]);
    lights_.entries.Set(light, LightEntry(HueColour(colourIndex_[light]), brightness));
  }
}

void KeyboardLightEffects::StepRowWave(const LightInfoRecord& settings) {
  constexpr std::size_t kRowHueSpacing = 24;
  uint8_t& phase = lights_.progress.phase;
  phase = StepPhase(settings.direction, kWheelLimit, phase);
  const uint8_t brightness = TableBrightness(settings);
  for (std::size_t c = 0; c < kColumns; ++c) {
    for (std::size_t r = 0; r < kRows; ++r) {
      // Grid cells with no light hold a value at or past kLightCount and are skipped. Row r is
      // offset 24 × r hues from the phase.
      const uint8_t light = kLightMatrix[c][r];
      if (light < kLightCount) lights_.entries.Set(light, LightEntry(HueColour(phase + 1 + kRowHueSpacing * r), brightness));
    }
  }
}

void KeyboardLightEffects::StepRain(const LightInfoRecord& settings) {
  // A drop that has run off the grid starts again where it began.
  const uint8_t bits = masks_.ColumnBits(kRainColumn);
  if (bits == kTopBit) masks_.SeedCell(kRainColumn, 0);
  if (bits == (1u << kBelowGridBit)) masks_.SeedCell(kRainColumn, kBelowGridBit);
  // The masks move on the third step and every second step after.
  if (tickCounter_ > 1) {
    tickCounter_ = 0;
    MasksToLevels(settings);
    masks_.Propagate();
  }
  // The counter rises on every call, so decay and painting still run each step while the masks
  // wait.
  ++tickCounter_;
  DecayAndPaint(settings, settings.mode, false);
}

void KeyboardLightEffects::StepCascade(const LightInfoRecord& settings) {
  // Indexes past the light count are ignored, and a random hue is drawn only when colourful;
  // otherwise the light keeps its colour index.
  const auto lightUp = [&](uint8_t light) {
    if (light >= kLightCount) return;
    lights_.levels.SetLevel(light, kFullLevel);
    if (settings.multiColor != 0) colourIndex_[light] = NextRandom(kHueWheelSize);
  };
  // cascade_ is a stage and a count. Stage 0 plays one curtain frame per step, and stage 1 lights
  // 31 pair steps and then waits for light 72 to go dark. Stage 2 seeds a press at light 52, stage
  // 3 runs the ripple, and stage 4 waits for light 124 to go dark before starting over.
  switch (cascade_.stage) {
    case 0:  // the curtain
      for (const uint8_t light : kCascadeFrames[cascade_.count]) lightUp(light);
      // The reset comes as soon as the count reaches the number of frames, so the next step never
      // indexes past kCascadeFrames.
      if (++cascade_.count >= kCascadeCurtainFrames) cascade_ = {1, 0};
      break;
    case 1:  // the pairs, then the L key fades
      if (cascade_.count < kCascadePairSteps) {
        // The modulo repeats the pairs from the start whenever 31 steps outnumber them.
        for (const uint8_t light : kCascadePairs[cascade_.count % kCascadePairs.size()]) lightUp(light);
        ++cascade_.count;
      } else if (lights_.levels.Level(kCascadeWaitLight) == 0) {
        cascade_ = {2, 0};
      }
      break;
    case 2:
      SeedKeyCell(kCascadeSeedLight, KeyAction::kPress);
      cascade_ = {3, 0};
      break;
    case 3:  // the ripple, until it reaches the bottom left corner
      MasksToLevels(settings);
      masks_.Propagate();
      if (lights_.levels.Level(kCascadeEndLight) != 0 || masks_.Empty()) {
        // What is left of the ripple would come back with the next one.
        masks_.Clear();
        cascade_ = {4, 0};
      }
      break;
    default:
      if (lights_.levels.Level(kCascadeEndLight) == 0) cascade_ = {0, 0};
      break;
  }
  // Every stage ends with decay and painting over all lights by the settings' mode.
  DecayAndPaint(settings, settings.mode, false);
}

void KeyboardLightEffects::StepTwinkle(const LightInfoRecord& settings, bool slow) {
  const uint8_t brightness = TableBrightness(settings);
  for (const uint8_t light : kSweepOrder) {
    // The fast twinkle keeps its phase in the level and steps it by 2; the slow one keeps it in
    // secondPhase_ and steps it by 1. Reaching 192 restarts the phase at 0 with a new random hue;
    // for example, a fast phase of 190 becomes 192 and restarts.
    uint8_t phase = slow ? secondPhase_[light] : lights_.levels.Level(light);
    phase = static_cast<uint8_t>(phase + (slow ? 1 : 2));
    if (phase >= kTwinkleEnd) {
      phase = 0;
      colourIndex_[light] = NextRandom(kHueWheelSize);
    }
    if (slow) {
      secondPhase_[light] = phase;
    } else {
      lights_.levels.SetLevel(light, phase);
    }
    lights_.entries.Set(light, LightEntry(ModeColour(settings, colourIndex_[light]),
                                          ScaleBrightness(brightness, kPulseCurve[phase])));
  }
}

void KeyboardLightEffects::StepEdgeRipple(const LightInfoRecord& settings) {
  // A ripple that has left the grid starts again from its edge.
  if (masks_.ColumnBits(kEdgeStartColumn) == kTopBit) masks_.SeedCell(kEdgeStartColumn, 0);
  if (masks_.ColumnBits(kEdgeEndColumn) == (1u << kBelowGridBit)) masks_.SeedCell(kEdgeEndColumn, kBelowGridBit);
  // The same order as the ripple: masks into levels, then the masks move, then sweep-order lights
  // decay and paint.
  MasksToLevels(settings);
  masks_.Propagate();
  DecayAndPaint(settings, settings.mode, true);
}

void KeyboardLightEffects::StepFixedScheme(const LightInfoRecord& settings) {
  // One hue, chosen by the record's LED mode, fills every light.
  lights_.entries.Fill(HueColour(FixedSchemeHue(settings.zzccLedMode)), TableBrightness(settings));
}

void KeyboardLightEffects::StepRings(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  phase = StepPhase(settings.direction, kWheelLimit, phase);
  const uint8_t brightness = TableBrightness(settings);
  for (std::size_t ring = 0; ring < kRingCount; ++ring) {
    // Ring r takes hue phase + 7 × (r + 1). Unlike the static rings, these lights are not checked
    // against the light count or the sweep order.
    const LightEntry entry(HueColour(phase + kColumnHueSpacing * (ring + 1)), brightness);
    for (const uint8_t light : kRings[ring]) lights_.entries.Set(light, entry);
  }
}

void KeyboardLightEffects::StepCustom(const LightInfoRecord& settings) {
  const uint8_t brightness = TableBrightness(settings);
  for (std::size_t light = 0; light < kLightCount; ++light)
    lights_.entries.Set(light, LightEntry(customColours_.Get(light).colour(), brightness));
}

void KeyboardLightEffects::StepFill(const LightInfoRecord& settings) {
  // Position 170 lies past the order and holds no light.
  const uint8_t light = fillPosition_ < kFillOrder.size() ? kFillOrder[fillPosition_] : kNoLight;
  if (light < kLightCount) lights_.levels.SetLevel(light, kFillLevel);
  if (settings.direction != 0) {
    // Forward wraps to 0 after kFillLastPosition (kLightCount − 1). Backward wraps from 0 to
    // kLightCount, one past the last position forward visits; positions outside kFillOrder light
    // nothing.
    fillPosition_ = fillPosition_ >= kFillLastPosition ? 0 : static_cast<uint8_t>(fillPosition_ + 1);
  } else {
    fillPosition_ = fillPosition_ == 0 ? static_cast<uint8_t>(kLightCount) : static_cast<uint8_t>(fillPosition_ - 1);
  }
  DecayAndPaint(settings, settings.mode, true);
}

void KeyboardLightEffects::StepSnake(const LightInfoRecord& settings) {
  uint8_t& phase = lights_.progress.phase;
  // The phase runs over the path frames. The current frame's lights go to full level with their
  // colour index reset to 0, and the trail then falls 5 per step.
  phase = StepPhase(settings.direction, static_cast<uint8_t>(kPathFrames), phase);
  for (const uint8_t light : kPath[phase % kPathFrames]) {
    if (light >= kLightCount) continue;
    lights_.levels.SetLevel(light, kFullLevel);
    colourIndex_[light] = 0;
  }
  const uint8_t brightness = TableBrightness(settings);
  for (uint8_t light = 0; light < kLightCount; ++light) {
    const uint8_t level = lights_.levels.Level(light);
    lights_.levels.SetLevel(light, static_cast<uint8_t>(level > kSnakeFall ? level - kSnakeFall : 0));
    // The colour index climbs 3 per step and stops at 255, so 254 becomes 255 and stays there.
    colourIndex_[light] = static_cast<uint8_t>(std::min(255, colourIndex_[light] + kSnakeColourStep));
    // The trail's colour index runs on past the wheel to 255; HueColour goes on round the wheel.
    const LightEntry entry = settings.multiColor != 0
                                 ? LightEntry(HueColour(colourIndex_[light]), brightness)
                                 : LightEntry(UserColour(settings), ScaleBrightness(brightness, lights_.levels.Level(light)));
    lights_.entries.Set(light, entry);
  }
}

void KeyboardLightEffects::StepAudioColour(const LightInfoRecord& settings) {
  // The band colour from the audio input fills every light at table brightness.
  lights_.entries.Fill(audioInput_.BandColour(), TableBrightness(settings));
}

// Decays each light by the rule of decayMode and paints it from its level. With sweepOnly, both
// are limited to the sweep order and other lights keep their entries.
void KeyboardLightEffects::DecayAndPaint(const LightInfoRecord& settings, uint8_t decayMode, bool sweepOnly) {
  const auto decayAndPaint = [&](uint8_t light) {
    lights_.levels.DecayLevel(light, decayMode);
    PaintLevelled(light, settings);
  };
  if (sweepOnly) {
    for (const uint8_t light : kSweepOrder) decayAndPaint(light);
    return;
  }
  for (uint8_t light = 0; light < kLightCount; ++light) decayAndPaint(light);
}

}  // namespace tavlin::lighting
