// The program in front on a wlroots compositor: a focus change in a headless sway (a command on its
// socket, as a key binding gives it) to the report of the foreign-toplevel source on its watch thread,
// the focus alternating between two native clients. Median and 99th percentile over the run, in ms;
// sway's own work is inside. What the follower and the profile switch add after the report is
// program_follow_bench's. Needs sway and foot (scripts/deps); skipped without them.
//
//   build-release/bin/wayland_toplevel_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "programs/wayland_active_toplevel.h"
#include "support/sway_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

// The application id last reported and when.
class LastReport {
 public:
  void Add(const tavlin::programs::ProgramIdentity& program) {
    std::lock_guard lock(mutex_);
    appId_ = program.empty() ? std::string() : program.names.front();
    at_ = Clock::now();
    changed_.notify_all();
  }
  // When `appId` was reported; nullopt when it was not within the bound.
  std::optional<Clock::time_point> WaitFor(const std::string& appId) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(5), [&] { return appId_ == appId; })) return std::nullopt;
    return at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string appId_;
  Clock::time_point at_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_FocusToReport(benchmark::State& state) {
  tavlin::testing::SwayDesktop desktop;
  std::string error;
  const std::string names[2] = {"bench.first", "bench.second"};
  if (!desktop.Start(error) || !desktop.OpenClient(names[0]) || !desktop.OpenClient(names[1])) {
    state.SkipWithError(("no headless sway with two clients: " + error).c_str());
    return;
  }
  LastReport last;
  tavlin::programs::WaylandActiveToplevel source([&last](tavlin::programs::ProgramIdentity program) { last.Add(program); });
  if (!source.Start(desktop.Display().c_str())) {
    state.SkipWithError("sway lists no toplevels");
    return;
  }
  std::vector<double> ms;
  size_t turn = 0;
  for (auto _ : state) {
    const std::string& target = names[turn++ % 2];
    const Clock::time_point sent = Clock::now();
    const auto reported = desktop.Focus(target) ? last.WaitFor(target) : std::nullopt;
    if (!reported) {
      state.SkipWithError(("no report for " + target).c_str());
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(*reported - sent).count());
  }
  source.Stop();
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_FocusToReport)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
