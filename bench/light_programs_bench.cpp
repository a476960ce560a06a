// Cost of one preview pass of the light programs on the largest device (170 lights): the preview
// thread runs a pass every few milliseconds, so a pass must stay far below that.
#include <benchmark/benchmark.h>

#include <vector>

#include "lighting/base_light_effects.h"
#include "lighting/light_list_player.h"
#include "lighting/recorded_effect_player.h"

namespace {

using tavlin::lighting::LightListPlayer;
using tavlin::lighting::LightState;
using tavlin::lighting::RecordedEffectPlayer;
using tavlin::lighting::TickMs;

constexpr std::size_t kKeyboardLights = 170;

tavlin::profiles::EffectStep WaveStep() {
  tavlin::profiles::EffectStep step;
  step.mode = 4;
  step.speed = 4;
  step.brightness = 3;
  step.red = 200;
  step.time = -1;
  return step;
}

// Every light its own effect, the five modes in turn.
std::vector<tavlin::profiles::LightModeEntry> MixedList() {
  std::vector<tavlin::profiles::LightModeEntry> entries(kKeyboardLights);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].mode = static_cast<uint8_t>(i % 5);
    entries[i].speed = static_cast<uint8_t>(i % 5);
    entries[i].brightness = 4;
    entries[i].multiColor = static_cast<uint8_t>(i % 2);
    entries[i].present = 1;
  }
  return entries;
}

void BM_RecordedWavePass(benchmark::State& bench) {
  LightState state(kKeyboardLights);
  RecordedEffectPlayer player;
  player.ReplaceSteps({WaveStep()});
  TickMs now = 0;
  for (auto _ : bench) {
    player.PlayRecordedEffect(state, 0, ++now);
    benchmark::DoNotOptimize(state.entries.GetPacked(0));
  }
}
BENCHMARK(BM_RecordedWavePass);

void BM_LightListPass(benchmark::State& bench) {
  tavlin::lighting::LightEntries lights(kKeyboardLights);
  LightListPlayer player;
  player.ReplaceList(MixedList(), lights, 0);
  TickMs now = 0;
  for (auto _ : bench) {
    player.ApplyLightList(lights, ++now);
    benchmark::DoNotOptimize(lights.GetPacked(0));
  }
}
BENCHMARK(BM_LightListPass);

void BM_BreathingCycleStep(benchmark::State& bench) {
  LightState state(kKeyboardLights);
  tavlin::profiles::LightInfoRecord settings;
  settings.brightness = 4;
  settings.multiColor = 1;
  settings.direction = 1;
  for (auto _ : bench) {
    tavlin::lighting::StepBreathingCycle(state, settings);
    benchmark::DoNotOptimize(state.entries.GetPacked(0));
  }
}
BENCHMARK(BM_BreathingCycleStep);

}  // namespace
