// Synchronised lighting across the four simulated products by cable: the host clock thread steps the
// shared effect (colour cycle, speed 4: a step every 14 ms) and gives every light of every product the
// colour, while the UI thread's 50 ms light tick streams each product's lights. Reported: how far each
// step strays from its due time (p50, p99, max), the clock thread's CPU and the light ticks' CPU as a
// share of one core. Budget: both together < 2 % of a core, jitter p99 < 5 ms. The platform's own share
// comes first: a bare thread waking on the same rhythm and doing nothing, whose jitter and CPU are what
// any timed thread pays on this machine (on a virtual machine with steal time, most of it).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/light_synchroniser.h"
#include "products/headset/vi6533_device.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/mouse/mouse_driver.h"
#include "products/pad/mouse_pad_driver.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using tavlin::devices::UsbDeviceDriver;

constexpr auto kRun = 10s;
constexpr auto kLightTick = 50ms;

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How far each step strayed from its due time, and the clock thread's CPU, as counters.
void ReportSteps(benchmark::State& bench, const std::vector<Clock::time_point>& steps, double intervalMs,
                 double cpuMs) {
  std::vector<double> jitter;
  for (std::size_t i = 1; i < steps.size(); ++i)
    jitter.push_back(std::abs(std::chrono::duration<double, std::milli>(steps[i] - steps[i - 1]).count() - intervalMs));
  const double runMs = std::chrono::duration<double, std::milli>(kRun).count();
  bench.counters["steps"] = static_cast<double>(steps.size());
  bench.counters["jitter_p50_ms"] = Percentile(jitter, 0.50);
  bench.counters["jitter_p99_ms"] = Percentile(jitter, 0.99);
  bench.counters["jitter_max_ms"] = Percentile(jitter, 1.0);
  bench.counters["clock_thread_cpu_pct"] = 100.0 * cpuMs / runMs;
}

// The platform: a thread that waits on a condition until each step is due, as the clock thread does,
// and does nothing else.
void BM_BareClockThread(benchmark::State& bench) {
  const double interval = tavlin::lighting::SyncStepIntervalMs(4);
  std::vector<Clock::time_point> steps;
  double cpuMs = 0;
  for (auto _ : bench) {
    std::thread clock([&] {
      std::mutex mutex;
      std::condition_variable never;
      std::unique_lock lock(mutex);
      const Clock::time_point start = Clock::now();
      const std::chrono::milliseconds step(tavlin::lighting::SyncStepIntervalMs(4));
      for (Clock::time_point due = start; due - start < kRun; due += step) {
        never.wait_until(lock, due, [] { return false; });
        steps.push_back(Clock::now());
      }
      cpuMs = ThreadCpuMs();
    });
    clock.join();
  }
  ReportSteps(bench, steps, interval, cpuMs);
}
BENCHMARK(BM_BareClockThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A product connected to its simulated twin by cable, with the host's lights, following the
// synchronisation.
bool Attach(tavlin::sim::SimBackend& backend, UsbDeviceDriver& driver, tavlin::sim::Product product,
            std::size_t lights, std::size_t classIndex) {
  tavlin::devices::DriverSetup setup;
  setup.lightCount = lights;
  setup.classIndex = classIndex;
  driver.Configure(setup);
  if (!tavlin::sim::ConnectCommands(backend, product, tavlin::sim::Connection::Cable, driver.connection()))
    return false;
  driver.InitialSync();
  driver.SetLightControl(true);
  driver.SetSyncedLighting(true);
  return true;
}

// Every product on its cable, with the simulator's usual link timing.
tavlin::sim::Scenario AllOnTheirCables() {
  tavlin::sim::Scenario scenario;
  for (tavlin::sim::ProductScenario product : tavlin::sim::DefaultScenario().products) {
    product.cable = true;
    product.receiver = false;
    scenario.products.push_back(product);
  }
  return scenario;
}

void BM_FourProductSynchronisedEffect(benchmark::State& bench) {
  tavlin::sim::SimBackend backend(AllOnTheirCables());
  tavlin::devices::KeyboardDriver keyboard;
  tavlin::devices::MouseDriver mouse;
  tavlin::devices::MousePadDriver pad;
  tavlin::headset::CTessaroVI6533Device headset;
  const bool attached = Attach(backend, keyboard, tavlin::sim::Product::Keyboard, 126, 1) &&
                        Attach(backend, mouse, tavlin::sim::Product::Mouse, 15, 0) &&
                        Attach(backend, pad, tavlin::sim::Product::MousePad, 15, 2) &&
                        Attach(backend, headset, tavlin::sim::Product::Headset, 13, 3);
  if (!attached) {
    bench.SkipWithError("a simulated product is not plugged");
    return;
  }
  std::vector<UsbDeviceDriver*> products = {&mouse, &pad, &headset, &keyboard};

  // The clock the synchroniser asks once per step tells when each step ran and the thread's CPU.
  std::mutex mutex;
  std::vector<Clock::time_point> steps;
  double syncCpuMs = 0;
  tavlin::devices::LightSynchroniser sync([&] {
    std::lock_guard lock(mutex);
    steps.push_back(Clock::now());
    syncCpuMs = ThreadCpuMs();
    return static_cast<tavlin::lighting::TickMs>(steps.size());
  });
  tavlin::lighting::SyncLightSettings settings;
  settings.effect = tavlin::lighting::SyncEffect::ColourCycle;
  settings.brightness = 4;
  settings.speed = 4;
  sync.Follow(settings, products);

  double tickCpuMs = 0;
  for (auto _ : bench) {
    sync.Start();
    const Clock::time_point start = Clock::now();
    for (Clock::time_point tick = start; tick - start < kRun; tick += kLightTick) {
      std::this_thread::sleep_until(tick);
      const double before = ThreadCpuMs();
      for (UsbDeviceDriver* product : products) product->TickLights();
      tickCpuMs += ThreadCpuMs() - before;
    }
    sync.Stop();
  }
  headset.StopThreads();
  pad.StopThreads();
  mouse.StopThreads();
  keyboard.StopThreads();

  ReportSteps(bench, steps, tavlin::lighting::SyncStepIntervalMs(settings.speed), syncCpuMs);
  bench.counters["light_ticks_cpu_pct"] = 100.0 * tickCpuMs / std::chrono::duration<double, std::milli>(kRun).count();
}
BENCHMARK(BM_FourProductSynchronisedEffect)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
