// A focus change to the profile on the device: the program follower, told by a source that a bound program
// came to the front, switches the mouse (through its receiver, the simulator's default 1 ms per report)
// with the one profile switch. The settling deadline is taken out (it is a fixed 150 ms by design, there
// to fold alt-tab bursts): `follow_*` is report -> profile in the mouse's memory, `switch_*` the bare
// profile switch of the same two profiles, and `extra_*` the difference, what following adds. Median and
// 99th percentile over the run's switches.
//
//   build-release/bin/program_follow_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devices/profile_switch.h"
#include "files/storage.h"
#include "mouse_switch_fixture.h"
#include "programs/program_follower.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using tavlin::bench::kProfiles;
using tavlin::bench::UseTemporaryDataHome;
using tavlin::bench::WriteProductFiles;
using tavlin::sim::Connection;
using tavlin::sim::Direction;
using tavlin::sim::Product;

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

  auto driver = tavlin::bench::MakeMouseDriver();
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
