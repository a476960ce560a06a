// Plays a recorded effect: the profile's list of timed steps (breathing, steady, blinking, wave,
// spectrum), one after the other, into a device's light entries. The preview thread calls
// PlayRecordedEffect on every pass while the device's light mode has no step of its own; the UI
// thread replaces the steps whenever a profile is loaded. The effect lock covers the list and the
// current step; everything else belongs to the preview thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "lighting/light_clock.h"
#include "lighting/light_state.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::EffectStep;

// What a recorded step does, by its mode byte. Other modes draw nothing.
enum class RecordedStepMode : uint8_t {
  kBreathing = 0,
  kSteady = 1,
  kBlinking = 2,
  kNothing = 3,
  kWave = 4,
  kSpectrum = 5,
};

class RecordedEffectPlayer {
 public:
  // UI thread: a new list of steps; playing starts again at its first step, which then plays
  // for its whole "Time". The phase and the pass counter carry on.
  void ReplaceSteps(std::vector<EffectStep> steps);

  // Preview thread: one pass. `deviceSpeed` is the speed of the device's own light settings,
  // which times the blinking steps. An empty effect turns every light off.
  void PlayRecordedEffect(LightState& state, uint8_t deviceSpeed, TickMs now);

  std::size_t CurrentStepIndex() const;
  std::size_t StepCount() const;

 private:
  // Copies the step to play into working_; false when there is none.
  bool TakeCurrentStep(TickMs now);
  void DrawStep(LightState& state, uint8_t deviceSpeed, TickMs now);
  void DrawBreathing(LightState& state);
  void DrawSteady(LightState& state);
  void DrawBlinking(LightState& state, uint8_t deviceSpeed, TickMs now);
  void DrawWave(LightState& state);
  void DrawSpectrum(LightState& state);
  // Counts the pass against the step's period; true when the period is over.
  bool PeriodOver(uint8_t period);
  void MoveOnWhenTimeIsUp(TickMs now);

  mutable std::mutex effectLock_;
  std::vector<EffectStep> steps_;  // guarded by effectLock_
  std::size_t current_ = 0;        // guarded by effectLock_
  uint64_t listGeneration_ = 0;    // guarded by effectLock_: counts ReplaceSteps calls

  // Preview thread only.
  EffectStep working_;
  uint8_t phase_ = 0;
  uint8_t passes_ = 0;
  TickMs stepStart_ = 0;
  bool started_ = false;
  uint64_t playingGeneration_ = 0;
};

}  // namespace tavlin::lighting
