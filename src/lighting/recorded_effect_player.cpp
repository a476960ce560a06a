/*
 * Plays a recorded effect, a list of steps where each step names a mode, colour, brightness, speed
 * and time. The UI side replaces the list under effectLock_ and bumps a generation number. On each
 * preview pass, PlayRecordedEffect copies the current step into working_ under the lock, draws it
 * without the lock, and moves to the next step once its time is up. passes_ paces drawing by the
 * step's speed, and phase_ is shared by every mode and is kept across both step changes and list
 * replacement.
 */
#include "lighting/recorded_effect_player.h"

#include <utility>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::lighting {
namespace {

constexpr uint8_t kBreathLimit = static_cast<uint8_t>(kBreathingLength);  // phase 0-127
constexpr uint8_t kSteadyLimit = 9;                                       // phase 0-8
constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);      // phase 0-191
constexpr uint8_t kBlinkColourStep = 14;
constexpr std::size_t kWaveLightSpacing = 12;

Rgb StepColour(const EffectStep& step) { return Rgb{step.red, step.green, step.blue}; }

}  // namespace

// Bumping the generation makes the next TakeCurrentStep restart the step timer.
void RecordedEffectPlayer::ReplaceSteps(std::vector<EffectStep> steps) {
  std::lock_guard lock(effectLock_);
  steps_ = std::move(steps);
  current_ = 0;
  ++listGeneration_;
}

std::size_t RecordedEffectPlayer::CurrentStepIndex() const {
  std::lock_guard lock(effectLock_);
  return current_;
}

std::size_t RecordedEffectPlayer::StepCount() const {
  std::lock_guard lock(effectLock_);
  return steps_.size();
}

void RecordedEffectPlayer::PlayRecordedEffect(LightState& state, uint8_t deviceSpeed, TickMs now) {
  // An empty list turns every light off on each pass.
  if (!TakeCurrentStep(now)) {
    state.entries.AllOff();
    return;
  }
  ++passes_;
  DrawStep(state, deviceSpeed, now);
  // Keeps the pass counter from running past 255 when no period resets it.
  if (passes_ == 255) passes_ = 0;
  MoveOnWhenTimeIsUp(now);
}

bool RecordedEffectPlayer::TakeCurrentStep(TickMs now) {
  std::lock_guard lock(effectLock_);
  // An index past the list starts again from the first step.
  if (current_ >= steps_.size()) current_ = 0;
  if (steps_.empty()) return false;
  working_ = steps_[current_];
  if (!started_ || playingGeneration_ != listGeneration_) {
    // First pass, or a new list: its first step starts now.
    started_ = true;
    playingGeneration_ = listGeneration_;
    stepStart_ = now;
  }
  return true;
}

void RecordedEffectPlayer::MoveOnWhenTimeIsUp(TickMs now) {
  // "Time" is compared as an unsigned number: 0 leaves after the first millisecond, a negative
  // time never.
  if (ElapsedMs(stepStart_, now) <= static_cast<uint32_t>(working_.time)) return;
  std::lock_guard lock(effectLock_);
  // A list replaced during this pass starts at its first step rather than its second.
  if (playingGeneration_ == listGeneration_ && !steps_.empty()) current_ = (current_ + 1) % steps_.size();
  stepStart_ = now;
}

bool RecordedEffectPlayer::PeriodOver(uint8_t period) {
  // With period 4, the counter reaches 4 on every fourth pass, which draws and restarts it; period
  // 0 draws on every pass. The counter is not reset on a step change, so its count carries over
  // from one step to the next.
  if (passes_ < period) return false;
  passes_ = 0;
  return true;
}

void RecordedEffectPlayer::DrawStep(LightState& state, uint8_t deviceSpeed, TickMs now) {
  // Unknown mode bytes draw nothing, leaving the lights as the last step drew them.
  switch (static_cast<RecordedStepMode>(working_.mode)) {
    case RecordedStepMode::kBreathing:
      if (PeriodOver(PassPeriod(working_.speed))) DrawBreathing(state);
      break;
    case RecordedStepMode::kSteady:
      if (PeriodOver(PassPeriod(working_.speed))) DrawSteady(state);
      break;
    case RecordedStepMode::kBlinking:
      DrawBlinking(state, deviceSpeed, now);
      break;
    case RecordedStepMode::kWave:
      if (PeriodOver(PassPeriod(working_.speed))) DrawWave(state);
      break;
    case RecordedStepMode::kSpectrum:
      if (PeriodOver(SpectrumPassPeriod(working_.speed))) DrawSpectrum(state);
      break;
    case RecordedStepMode::kNothing:
    default:
      break;
  }
}

void RecordedEffectPlayer::DrawBreathing(LightState& state) {
  // A phase that another mode left above this limit goes to 0 on its first step. At speed 0
  // (period 8), one breath takes 128 × 8 = 1024 passes.
  phase_ = StepPhase(1, kBreathLimit, phase_);
  // A colourful breathing step keeps the first wheel colour.
  const Rgb colour = working_.multiColor != 0 ? HueColour(0) : StepColour(working_);
  state.entries.Fill(colour,
                     ScaleBrightness(BreathingCurve(phase_), BrightnessForLevel(working_.brightness)));
}

void RecordedEffectPlayer::DrawSteady(LightState& state) {
  phase_ = StepPhase(1, kSteadyLimit, phase_);
  state.entries.Fill(StepColour(working_), BrightnessForLevel(working_.brightness));
}

void RecordedEffectPlayer::DrawBlinking(LightState& state, uint8_t deviceSpeed, TickMs now) {
  phase_ = StepPhase(1, kBreathLimit, phase_);
  // Called only to keep the pass counter turning; the blinking itself is timed by the device
  // speed, and phase_ advances on every pass.
  PeriodOver(PassPeriod(working_.speed));
  EffectProgress& progress = state.progress;
  if (ElapsedMs(progress.lastBlinkToggle, now) >= BlinkPeriodMs(deviceSpeed)) {
    progress.blinkOn = !progress.blinkOn;
    progress.lastBlinkToggle = now;
    progress.colourIndex = static_cast<uint8_t>(phase_ + kBlinkColourStep);
  }
  if (!progress.blinkOn) {
    state.entries.AllOff();
    return;
  }
  const Rgb colour = working_.multiColor != 0 ? HueColour(progress.colourIndex) : StepColour(working_);
  state.entries.Fill(colour, BrightnessForLevel(working_.brightness));
}

void RecordedEffectPlayer::DrawWave(LightState& state) {
  phase_ = StepPhase(1, kWheelLimit, phase_);
  // Where the wave starts on the first light; the direction byte turns it round.
  std::size_t position = working_.direction == 0 ? (phase_ + std::size_t{1}) % kHueWheelSize
                                                 : (phase_ == 0 ? kHueWheelSize - 1 : kHueWheelSize - phase_);
  const uint8_t brightness = BrightnessForLevel(working_.brightness);
  const std::size_t count = state.entries.size();
  if (working_.multiColor != 0) {
    for (std::size_t light = 0; light < count; ++light) {
      state.entries.Set(light, LightEntry(HueColour(position), brightness));
      position = (position + kWaveLightSpacing) % kHueWheelSize;
    }
    return;
  }
  // One colour, its brightness following the wave curve from light to light. A start beyond the
  // curve continues round it.
  const Rgb colour = StepColour(working_);
  for (std::size_t light = 0; light < count; ++light) {
    // The position moves before the first light is drawn, so a start of 6 gives light 0 position
    // 18, light 1 position 30, and so on.
    position = (position + kWaveLightSpacing) % kWaveLength;
    state.entries.Set(light, LightEntry(colour, ScaleBrightness(brightness, WaveCurve(position))));
  }
}

void RecordedEffectPlayer::DrawSpectrum(LightState& state) {
  phase_ = StepPhase(1, kWheelLimit, phase_);
  // The whole strip shows one hue, which moves one wheel place per spectrum period.
  state.entries.Fill(HueColour(phase_), BrightnessForLevel(working_.brightness));
}

}  // namespace tavlin::lighting
