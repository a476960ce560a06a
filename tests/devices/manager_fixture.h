#pragma once

// A device manager fed by discovery over the simulator, with the UI thread played by the test: posted
// work waits in a queue the test drains, and the list items' timers run on a clock the test advances.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/device_manager.h"
#include "devices/fake_list_host.h"
#include "devices/fake_timers.h"
#include "hid/discovery.h"
#include "hid_discovery/task_queue.h"
#include "sim/sim_backend.h"
#include "sim/sim_test_support.h"

namespace tavlin::devices::testing {

// Only the listed products, plugged as listed, with no latency.
inline sim::Scenario Products(std::vector<std::pair<sim::Product, sim::Connection>> plugged) {
  sim::Scenario all = sim::test::InstantScenario();
  sim::Scenario chosen;
  for (sim::ProductScenario product : all.products) {
    product.cable = product.receiver = false;
    for (const auto& [which, via] : plugged)
      if (which == product.product) (via == sim::Connection::Cable ? product.cable : product.receiver) = true;
    chosen.products.push_back(product);
  }
  return chosen;
}

struct ManagerFixture {
  explicit ManagerFixture(const sim::Scenario& scenario, DriverFactory makeDriver = MakeDriver,
                          std::string profileUuid = {}, bool runLightSynchroniser = true,
                          std::function<std::string(std::string_view)> currentProfile = {})
      : backend(scenario) {
    DeviceManagerOptions options;
    options.makeDriver = std::move(makeDriver);
    options.runLightSynchroniser = runLightSynchroniser;
    if (!profileUuid.empty())
      options.currentProfile = [profileUuid](std::string_view) { return profileUuid; };
    if (currentProfile) options.currentProfile = std::move(currentProfile);
    auto post = [this](std::function<void()> task) { queue.Post(std::move(task)); };
    manager = std::make_unique<DeviceManager>(backend, table, host, post, options);
    manager->Start();
    hid::DiscoveryHandlers handlers;
    handlers.arrived = [this](size_t slot) { manager->OnDeviceArrived(slot); };
    handlers.removed = [this](size_t slot) { manager->OnDeviceRemoved(slot); };
    handlers.firstPassDone = [this] { firstPassDone = true; };
    discovery = std::make_unique<hid::Discovery>(backend, table, post, handlers);
  }
  ~ManagerFixture() {
    discovery->Stop();
    while (queue.Pending() > 0) queue.RunOne();
    manager.reset();
  }

  // Starts discovery and handles its first pass.
  void Discover() {
    ASSERT_TRUE(discovery->Start());
    ASSERT_TRUE(RunUntil([&] { return firstPassDone; }));
  }
  // Runs posted work until `done` holds (bounded by the queue's guard, not a timing check).
  bool RunUntil(const std::function<bool()>& done) {
    while (!done())
      if (!queue.RunOne()) return false;
    return true;
  }

  size_t Position(DeviceFamily family) { return manager->PositionOf(family).value(); }
  UsbDeviceDriver& Driver(DeviceFamily family) { return manager->Driver(Position(family)); }
  bool Visible(DeviceFamily family) { return manager->ItemVisible(Position(family)); }

  sim::SimBackend backend;
  hid::RuntimeTable table;
  hid::testing::TaskQueue queue;
  FakeClock clock;
  FakeListHost host{clock};
  bool firstPassDone = false;
  std::unique_ptr<DeviceManager> manager;
  std::unique_ptr<hid::Discovery> discovery;
};

}  // namespace tavlin::devices::testing
