// Arrival of a product to its listing: the simulated mouse pad is plugged, discovery sees the hotplug
// event, and the device manager on the application thread has the pad connected, its event thread
// running and its list item shown. Budget: 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "../tests/hid_discovery/task_queue.h"
#include "devices/device_manager.h"
#include "hid/discovery.h"
#include "sim/sim_backend.h"

namespace {

using namespace tavlin;
using Clock = std::chrono::steady_clock;

// Timers that are never due: the measurement ends before the schedule's first start.
class IdleTimers final : public devices::TimerHost {
 public:
  void SetTimerHandler(std::function<void(int)>) override {}
  void Arm(int, std::chrono::milliseconds) override {}
  void Kill(int) override {}
};

class BenchList final : public devices::DeviceListHost {
 public:
  bool CreateDevicePage(size_t position, size_t, devices::UsbDeviceDriver&) override {
    timers_[position];
    return true;
  }
  devices::TimerHost& Timers(size_t position) override { return timers_[position]; }
  void ShowListItem(size_t, bool, bool) override {}
  void ShowNoDevice(bool) override {}

 private:
  std::map<size_t, IdleTimers> timers_;
};

sim::Scenario PadOnly() {
  sim::Scenario scenario;
  sim::ProductScenario pad;
  pad.product = sim::Product::MousePad;
  scenario.products.push_back(pad);  // present, unplugged; default latency of one USB frame
  return scenario;
}

void BM_PadArrivalToListed(benchmark::State& state) {
  sim::SimBackend backend(PadOnly());
  hid::RuntimeTable table;
  hid::testing::TaskQueue queue;
  BenchList list;
  auto post = [&](std::function<void()> task) { queue.Post(std::move(task)); };
  devices::DeviceManager manager(backend, table, list, post);
  manager.Start();
  bool firstPass = false;
  Clock::time_point listedAt;
  hid::DiscoveryHandlers handlers;
  const auto listed = [&] {
    const auto at = manager.PositionOf(devices::DeviceFamily::MousePad);
    return at && manager.ItemVisible(*at) && manager.Driver(*at).connected() &&
           manager.Driver(*at).EventInterfaceAttached(devices::EventLink::Cable);
  };
  handlers.arrived = [&](size_t slot) {
    manager.OnDeviceArrived(slot);
    if (listed()) listedAt = Clock::now();
  };
  handlers.removed = [&](size_t slot) { manager.OnDeviceRemoved(slot); };
  handlers.firstPassDone = [&] { firstPass = true; };
  hid::Discovery discovery(backend, table, post, handlers);
  discovery.Start();
  while (!firstPass) queue.RunOne();

  for (auto _ : state) {
    const auto start = Clock::now();
    backend.Plug(sim::Product::MousePad, sim::Connection::Cable);
    while (!listed()) queue.RunOne();
    state.SetIterationTime(std::chrono::duration<double>(listedAt - start).count());
    backend.Unplug(sim::Product::MousePad, sim::Connection::Cable);
    while (listed() || manager.Driver(*manager.PositionOf(devices::DeviceFamily::MousePad)).connected())
      queue.RunOne();
  }
  discovery.Stop();
  while (queue.Pending() > 0) queue.RunOne();
}
BENCHMARK(BM_PadArrivalToListed)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
