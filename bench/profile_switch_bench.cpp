// A profile switch of the mouse through its receiver at the simulator's default latency (one 64-byte report
// per 1 ms frame each way): settings block, one macro, key table. Counted as the reports the host sent;
// the USB floor is reports x 2 x 1 ms, and `overhead` is wall time / floor - 1. Part of that is the
// protocol's own 10 ms pause before each EndConfig (`pause_ms`); `overhead_beyond_pauses` is wall time /
// (floor + pauses) - 1. The same switch with no latency at all (argument 0) shows what the host and the
// simulator take by themselves (the pauses and the profile's durable save included).
//
//   build-release/bin/profile_switch_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "devices/profile_switch.h"
#include "files/storage.h"
#include "mouse_switch_fixture.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using tavlin::bench::kProfiles;
using tavlin::bench::UseTemporaryDataHome;
using tavlin::bench::WriteProductFiles;
using tavlin::sim::Connection;
using tavlin::sim::Direction;
using tavlin::sim::Product;

constexpr uint8_t kEndConfig = 0x02;
constexpr double kPauseBeforeEndConfigMs = 10;

std::size_t ReportsSent(const tavlin::sim::SimDevice& mouse) {
  std::size_t sent = 0;
  for (const auto& report : mouse.PacketLog())
    if (report.direction == Direction::HostToDevice) ++sent;
  return sent;
}

void MouseProfileSwitchThroughReceiver(benchmark::State& state) {
  const std::chrono::milliseconds frame(state.range(0));
  const std::filesystem::path home = UseTemporaryDataHome();
  WriteProductFiles(tavlin::profiles::ProductFolder("mouse"));
  tavlin::sim::Scenario scenario;
  tavlin::sim::ProductScenario mouseScenario;
  mouseScenario.product = Product::Mouse;
  mouseScenario.receiver = true;
  mouseScenario.firmware = tavlin::sim::DefaultFirmwareConfig(Product::Mouse);
  mouseScenario.cableLatency = mouseScenario.receiverLatency = frame;
  scenario.products = {mouseScenario};
  tavlin::sim::SimBackend backend(scenario);

  auto driver = tavlin::bench::MakeMouseDriver();
  if (!tavlin::sim::ConnectCommands(backend, Product::Mouse, Connection::Receiver, driver->connection())) {
    state.SkipWithError("mouse not connected");
    return;
  }
  auto& mouse = static_cast<tavlin::devices::MouseDriver&>(*driver);
  mouse.ReadKeyLayout();
  mouse.StopPreview();
  tavlin::sim::SimDevice& device = backend.Device(Product::Mouse);

  double seconds = 0;
  std::size_t reports = 0;
  const uint64_t endConfigsBefore = device.CommandCount(kEndConfig);
  std::size_t next = 1;
  for (auto _ : state) {
    device.ClearLogs();
    const auto start = std::chrono::steady_clock::now();
    const auto result = tavlin::devices::SwitchProfile(*driver, kProfiles[next], {1920, 1080});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    reports += ReportsSent(device);
    if (!result.complete()) state.SkipWithError("the switch failed");
    next = 1 - next;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double reportsPerSwitch = static_cast<double>(reports) / iterations;
  const double floorMs = reportsPerSwitch * 2 * static_cast<double>(frame.count());
  const double meanMs = 1000 * seconds / iterations;
  const double pauseMs = kPauseBeforeEndConfigMs *
                         static_cast<double>(device.CommandCount(kEndConfig) - endConfigsBefore) / iterations;
  state.counters["reports"] = reportsPerSwitch;
  state.counters["floor_ms"] = floorMs;
  state.counters["mean_ms"] = meanMs;
  state.counters["overhead"] = floorMs > 0 ? meanMs / floorMs - 1 : 0;
  state.counters["pause_ms"] = pauseMs;
  state.counters["overhead_beyond_pauses"] = floorMs > 0 ? meanMs / (floorMs + pauseMs) - 1 : 0;
  driver.reset();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace

// Argument: the latency per report in milliseconds; 1 is the simulator's default, a full-speed USB frame.
BENCHMARK(MouseProfileSwitchThroughReceiver)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
