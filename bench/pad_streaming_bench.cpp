// Light streaming to the mouse pad in mode 11 against the simulated pad (one USB frame, 1 ms, per
// report), with the pad's preview thread running beside it: the 50 ms light tick as the list item's
// timer runs it. Reported: how far each tick's interval strays from 50 ms (p50, p99, max) and how
// long one tick's send takes. Budget: jitter p99 < 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "products/pad/mouse_pad_driver.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kTick = 50ms;
constexpr int kTicks = 200;

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[at];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_PadStreamingTickJitter(benchmark::State& bench) {
  tavlin::sim::SimBackend backend;
  tavlin::devices::MousePadDriver pad;
  tavlin::devices::DriverSetup setup;
  setup.lightCount = 15;
  setup.classIndex = 2;
  setup.folderName = "MousePad";
  setup.pageVariant = 2;
  pad.Configure(setup);
  if (!tavlin::sim::ConnectCommands(backend, tavlin::sim::Product::MousePad, tavlin::sim::Connection::Cable,
                                    pad.connection())) {
    bench.SkipWithError("the simulated pad is not plugged");
    return;
  }
  pad.InitialSync();
  tavlin::profiles::LightInfoRecord light;
  light.mode = tavlin::devices::MousePadDriver::kModeHostStreaming;
  light.brightness = 4;
  pad.SetLightSettings(light);

  std::vector<double> jitter;
  std::vector<double> sendMs;
  for (auto _ : bench) {
    jitter.clear();
    sendMs.clear();
    // The list item re-arms its timer 50 ms after each tick, as a toolkit timer does.
    Clock::time_point previous = Clock::now();
    for (int tick = 0; tick < kTicks; ++tick) {
      std::this_thread::sleep_until(previous + kTick);
      const Clock::time_point start = Clock::now();
      pad.TickLights();
      const Clock::time_point end = Clock::now();
      if (tick > 0) jitter.push_back(std::abs(Ms(start - previous) - Ms(kTick)));
      sendMs.push_back(Ms(end - start));
      previous = start;
    }
  }
  pad.StopPreview();
  bench.counters["jitter_p50_ms"] = Percentile(jitter, 0.50);
  bench.counters["jitter_p99_ms"] = Percentile(jitter, 0.99);
  bench.counters["jitter_max_ms"] = Percentile(jitter, 1.0);
  bench.counters["send_p50_ms"] = Percentile(sendMs, 0.50);
  bench.counters["send_p99_ms"] = Percentile(sendMs, 0.99);
  bench.counters["frames_sent"] =
      static_cast<double>(backend.Device(tavlin::sim::Product::MousePad).CommandCount(0x12)) / 2.0;
}
BENCHMARK(BM_PadStreamingTickJitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
