// A profile switch of the mouse through its receiver at the simulator's default latency (one 64-byte report
// per 1 ms frame each way): settings block, one macro, key table. Counted as the reports the host sent;
// the USB floor is reports x 2 x 1 ms, and `overhead` is wall time / floor - 1. Part of that is the
// protocol's own 10 ms pause before each EndConfig (`pause_ms`); `overhead_beyond_pauses` is wall time /
// (floor + pauses) - 1. The same switch with no latency at all (argument 0) shows what the host and the
// simulator take by themselves (the pauses and the profile's durable save included).
//
//   build-release/bin/profile_switch_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <json/value.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "files/storage.h"
#include "products/mouse/mouse_driver.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using tavlin::sim::Connection;
using tavlin::sim::Direction;
using tavlin::sim::Product;

constexpr uint8_t kEndConfig = 0x02;
constexpr double kPauseBeforeEndConfigMs = 10;
constexpr const char* kProfiles[] = {"2026_01_01_00_00_00_001", "2026_01_01_00_00_00_002"};
constexpr uint32_t kMouseDefaults[] = {0x100100, 0x100200, 0x100400, 0x101000, 0x100800, 0x130100,
                                       0x130200, 0x130300, 0xA01B00, 0x169001, 0x147802};

// The user's data folder of the run, in a fresh temporary folder.
std::filesystem::path UseTemporaryDataHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-bench-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (made) ::setenv("XDG_DATA_HOME", made, 1);
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

Json::Value Profile(int variant) {
  Json::Value device(Json::objectValue);
  device["LightInfo"]["SelectItem"] = 3;
  device["LightInfo"]["Light"] = 4;
  device["LightInfo"]["Red"] = 10 * variant;
  device["DPIStages"]["StageActive"] = variant;
  for (int i = 0; i < 5; ++i) {
    Json::Value stage;
    stage["StageActive"] = 1;
    stage["StageDPIX"] = 4 * (i + 1) + variant;
    stage["StageDPIY"] = 4 * (i + 1) + variant;
    device["DPIStages"]["StageDPIs"].append(stage);
  }
  for (std::size_t key = 0; key < std::size(kMouseDefaults); ++key) {
    Json::Value entry;
    // Key 4 runs macro 0 once; the others keep their default.
    entry["Assignment"] = key == 4 ? 0x700000 : static_cast<Json::Int>(kMouseDefaults[key]);
    entry["DefaultAssignment"] = static_cast<Json::Int>(kMouseDefaults[key]);
    device["KeyList"].append(entry);
  }
  Json::Value file;
  file["profilename"] = "bench " + std::to_string(variant);
  file["Device"].append(device);
  return file;
}

void WriteProductFiles(const std::filesystem::path& folder) {
  for (int i = 0; i < 2; ++i)
    tavlin::profiles::WriteJson(folder / (std::string(kProfiles[i]) + ".Json"), Profile(i));
  Json::Value list;
  list["MacroInfo"][0]["MacroName"] = "burst";
  list["MacroInfo"][0]["Guid"] = "m0";
  tavlin::profiles::WriteJson(folder / "macro.config", list);
  Json::Value events;
  events["MacroName"] = "burst";
  events["Guid"] = "m0";
  events["Version"] = 64;
  for (int i = 0; i < 20; ++i) {
    Json::Value event;
    event["Type"] = 10;
    event["Button"] = 4 + i / 2;
    event["Action"] = i % 2 == 0 ? "down" : "up";
    event["Delay"] = "10";
    events["Events"].append(event);
  }
  tavlin::profiles::WriteJson(folder / "m0.mac", events);
}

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

  tavlin::devices::MouseDriverOptions options;
  options.macros = std::make_shared<tavlin::devices::FolderMacroHooks>();
  auto driver = tavlin::devices::MakeDriverPtr<tavlin::devices::MouseDriver>(nullptr, std::move(options));
  tavlin::devices::DriverSetup setup;
  setup.keyCount = 11;
  setup.lightCount = 15;
  setup.folderName = "mouse";
  setup.profileUuid = kProfiles[0];
  setup.identity.deviceType = 6;
  setup.pageVariant = 1;
  driver->Configure(setup);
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
