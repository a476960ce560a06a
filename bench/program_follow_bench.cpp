// A focus change to the profile on the device: the program follower, told by a source that a bound program
// came to the front, switches the mouse (through its receiver, the simulator's default 1 ms per report)
// with the one profile switch. The settling deadline is taken out (it is a fixed 150 ms by design, there
// to fold alt-tab bursts): `follow_*` is report -> profile in the mouse's memory, `switch_*` the bare
// profile switch of the same two profiles, and `extra_*` the difference, what following adds. Median and
// 99th percentile over the run's switches.
//
//   build-release/bin/program_follow_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <json/value.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "files/storage.h"
#include "products/mouse/mouse_driver.h"
#include "programs/program_follower.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using tavlin::sim::Connection;
using tavlin::sim::Direction;
using tavlin::sim::Product;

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

// Fires at once: the settling time is not what is measured.
class AtOnce : public tavlin::programs::Deadline {
 public:
  void Arm(std::chrono::milliseconds, std::function<void()> due) override { due(); }
  void Cancel() override {}
};

class MouseProduct : public tavlin::programs::ProgramProduct {
 public:
  explicit MouseProduct(tavlin::devices::UsbDeviceDriver& driver) : driver_(driver) {}
  std::string ProfileOnDevice() const override { return driver_.currentUuid(); }
  std::string HandChosenProfile() const override { return kProfiles[0]; }
  std::optional<std::string> BoundProfile(const tavlin::programs::ProgramIdentity& program) const override {
    if (tavlin::programs::Answers(program, "game")) return std::string(kProfiles[1]);
    return std::nullopt;
  }
  void SwitchTo(const std::string& profile) override {
    tavlin::devices::SwitchProfile(driver_, profile, {1920, 1080});
  }

 private:
  tavlin::devices::UsbDeviceDriver& driver_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

void FocusChangeToProfileOnTheMouse(benchmark::State& state) {
  const std::filesystem::path home = UseTemporaryDataHome();
  WriteProductFiles(tavlin::profiles::ProductFolder("mouse"));
  tavlin::sim::Scenario scenario;
  tavlin::sim::ProductScenario mouseScenario;
  mouseScenario.product = Product::Mouse;
  mouseScenario.receiver = true;
  mouseScenario.firmware = tavlin::sim::DefaultFirmwareConfig(Product::Mouse);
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
  driver->SetCurrentUuid(kProfiles[0]);
  if (!tavlin::sim::ConnectCommands(backend, Product::Mouse, Connection::Receiver, driver->connection())) {
    state.SkipWithError("mouse not connected");
    return;
  }
  auto& mouse = static_cast<tavlin::devices::MouseDriver&>(*driver);
  mouse.ReadKeyLayout();
  mouse.StopPreview();

  MouseProduct product(*driver);
  AtOnce deadline;
  tavlin::programs::ProgramFollower follower([&product] { return std::vector<tavlin::programs::ProgramProduct*>{&product}; },
                                             deadline);
  const tavlin::programs::ProgramIdentity game = tavlin::programs::MakeProgramIdentity({"Game", "game"});
  const tavlin::programs::ProgramIdentity other = tavlin::programs::MakeProgramIdentity({"XTerm", "xterm"});
  std::vector<double> follow, bare;
  bool toGame = true;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    follower.Report(tavlin::programs::ProgramSource::kX11, toGame ? game : other);
    follow.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The same switch back and forth by itself.
    start = std::chrono::steady_clock::now();
    tavlin::devices::SwitchProfile(*driver, kProfiles[toGame ? 0 : 1], {1920, 1080});
    bare.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    tavlin::devices::SwitchProfile(*driver, kProfiles[toGame ? 1 : 0], {1920, 1080});
    toGame = !toGame;
  }
  state.counters["follow_median_ms"] = Percentile(follow, 0.5);
  state.counters["follow_p99_ms"] = Percentile(follow, 0.99);
  state.counters["switch_median_ms"] = Percentile(bare, 0.5);
  state.counters["switch_p99_ms"] = Percentile(bare, 0.99);
  state.counters["extra_median_ms"] = Percentile(follow, 0.5) - Percentile(bare, 0.5);
  state.counters["extra_p99_ms"] = Percentile(follow, 0.99) - Percentile(bare, 0.99);
  driver.reset();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace

BENCHMARK(FocusChangeToProfileOnTheMouse)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
