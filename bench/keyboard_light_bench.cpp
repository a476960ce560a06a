// The keyboard's light effects on the full keyboard (170 lights): the cost of one step of a per-key wave
// (the sweep, each key its own place on the wave; and the column wave), of one pass of the sound bars, and
// of building the 512-byte frame that is streamed every 50 ms tick. The counter core_pct_at_period is the
// share of one core (in CPU time) the step costs when run at its fastest pace (every 2 ms for the waves at
// speed 4, every 4 ms for the sound bars); frame_core_pct is the frame build's share at one frame per 50 ms
// tick. BM_KeyboardWaveOnThePage runs the whole host side of a per-key wave shown on the page: a preview
// thread stepping the sweep at speed 4 (every 2 ms) and a 50 ms light tick that builds the frame; it
// reports the tick's jitter and the process's CPU share of one core, with the preview waking at every step
// (2 ms) and, for comparison, every 10 ms running the steps due.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <numeric>
#include <thread>
#include <vector>

#include "lighting/light_preview_thread.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace {

using tavlin::lighting::KeyboardLightEffects;
using tavlin::lighting::LightState;
using Clock = std::chrono::steady_clock;

std::vector<uint8_t> FullLayout() {
  std::vector<uint8_t> positions(170);
  std::iota(positions.begin(), positions.end(), uint8_t{0});
  return positions;
}

tavlin::profiles::LightInfoRecord Wave(uint8_t mode, uint8_t multiColor) {
  tavlin::profiles::LightInfoRecord settings;
  settings.mode = mode;
  settings.brightness = 4;
  settings.speed = 4;
  settings.direction = 1;
  settings.multiColor = multiColor;
  settings.red = 200;
  return settings;
}

// CPU time of this thread: the step's own cost, whatever else the machine runs.
double ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Runs `step` for the benchmark and reports its share of a core when repeated every `period`.
template <typename Step>
void MeasureStep(benchmark::State& bench, std::chrono::microseconds period, Step step) {
  const double start = ThreadCpuNs();
  int64_t steps = 0;
  for (auto _ : bench) {
    step();
    ++steps;
  }
  const double nsPerStep = (ThreadCpuNs() - start) / static_cast<double>(steps);
  bench.counters["ns_per_step"] = nsPerStep;
  bench.counters["core_pct_at_period"] = 100.0 * nsPerStep / std::chrono::duration<double, std::nano>(period).count();
}

// Arguments: the mode (3 the sweep, each key its own place on the wave; 1 the column wave) and the
// colourful flag.
void BM_KeyboardWaveStep(benchmark::State& bench) {
  LightState lights(170);
  KeyboardLightEffects effects(lights, FullLayout());
  const auto settings = Wave(static_cast<uint8_t>(bench.range(0)), static_cast<uint8_t>(bench.range(1)));
  MeasureStep(bench, KeyboardLightEffects::StepPeriod(settings), [&] {
    effects.Step(settings, {}, 0);
    benchmark::DoNotOptimize(lights.entries.GetPacked(83));
  });
}
BENCHMARK(BM_KeyboardWaveStep)->ArgsProduct({{3, 1}, {0, 1}})->ArgNames({"mode", "colourful"});

void BM_KeyboardSoundBarsStep(benchmark::State& bench) {
  LightState lights(170);
  KeyboardLightEffects effects(lights, FullLayout());
  const auto settings = Wave(KeyboardLightEffects::kModeAudio, 0);
  tavlin::profiles::AudioLightRecord audio;
  audio.audioMode = KeyboardLightEffects::kAudioVerticalBars;
  audio.multiColor = 1;
  std::vector<int32_t> levels(25);
  int32_t beat = 0;
  MeasureStep(bench, KeyboardLightEffects::StepPeriod(settings), [&] {
    beat = (beat + 97) % 2000;
    std::fill(levels.begin(), levels.end(), beat);
    effects.FeedAudioLevels(levels);
    effects.Step(settings, audio, 0);
    benchmark::DoNotOptimize(lights.entries.GetPacked(23));
  });
}
BENCHMARK(BM_KeyboardSoundBarsStep);

void BM_KeyboardFrameBuild(benchmark::State& bench) {
  LightState lights(170);
  KeyboardLightEffects effects(lights, FullLayout());
  effects.Step(Wave(KeyboardLightEffects::kModeSweep, 1), {}, 0);
  std::vector<uint8_t> frame(512);
  const double start = ThreadCpuNs();
  int64_t builds = 0;
  for (auto _ : bench) {
    effects.BuildFrame(frame);
    benchmark::DoNotOptimize(frame.data());
    ++builds;
  }
  const double ns = (ThreadCpuNs() - start) / static_cast<double>(builds);
  bench.counters["ns_per_frame"] = ns;
  bench.counters["frame_core_pct"] = 100.0 * ns / 50e6;
}
BENCHMARK(BM_KeyboardFrameBuild);

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_KeyboardWaveOnThePage(benchmark::State& bench) {
  using namespace std::chrono_literals;
  constexpr auto kTick = 50ms;
  constexpr int kTicks = 100;
  LightState lights(170);
  KeyboardLightEffects effects(lights, FullLayout());
  const auto settings = Wave(KeyboardLightEffects::kModeSweep, 1);
  // Argument: how often the preview wakes, in ms (0: at every step's period); a pass runs the steps
  // that fell due since the last, so the wave keeps its pace whatever the wake-up rate.
  const auto period = KeyboardLightEffects::StepPeriod(settings);
  const auto wake = bench.range(0) > 0 ? std::chrono::milliseconds(bench.range(0)) : period;
  const auto stepsPerPass = std::max<int64_t>(1, wake / period);
  tavlin::lighting::LightPreviewThread preview(
      [&]() -> std::optional<tavlin::lighting::LightPreviewThread::Clock::duration> {
        for (int64_t i = 0; i < stepsPerPass; ++i) effects.Step(settings, {}, tavlin::lighting::SteadyTickMs());
        return wake;
      },
      "bench preview ends");
  std::vector<uint8_t> frame(512);
  std::vector<double> jitter;
  double cpuMs = 0;
  double wallMs = 0;
  for (auto _ : bench) {
    preview.Start();
    const double cpuStart = ProcessCpuMs();
    const Clock::time_point wallStart = Clock::now();
    Clock::time_point previous = wallStart;
    for (int tick = 0; tick < kTicks; ++tick) {
      std::this_thread::sleep_until(previous + kTick);
      const Clock::time_point start = Clock::now();
      effects.BuildFrame(frame);
      if (tick > 0) jitter.push_back(std::abs(std::chrono::duration<double, std::milli>(start - previous - kTick).count()));
      previous = start;
    }
    cpuMs += ProcessCpuMs() - cpuStart;
    wallMs += std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count();
    preview.Stop();
  }
  bench.counters["jitter_p50_ms"] = Percentile(jitter, 0.50);
  bench.counters["jitter_p99_ms"] = Percentile(jitter, 0.99);
  bench.counters["cpu_pct_of_core"] = 100.0 * cpuMs / wallMs;
  bench.counters["preview_passes"] = static_cast<double>(preview.PassCount());
}
BENCHMARK(BM_KeyboardWaveOnThePage)->Arg(0)->Arg(10)->ArgName("wake_ms")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
