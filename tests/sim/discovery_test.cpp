// The simulator's plug and unplug reach discovery as udev's add and remove do.

#include "hid/discovery.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hid_discovery/task_queue.h"
#include "sim/sim_backend.h"
#include "sim_test_support.h"

namespace tavlin::sim {
namespace {

using Slots = std::multiset<std::string>;

// Discovery posts its notifications to the queue instead of calling the handlers directly, so they
// run only on the test thread, inside Next.
struct SimDiscoveryTest : ::testing::Test {
  SimDiscoveryTest() : backend(test::InstantScenario()) {}

  void Start() {
    hid::DiscoveryHandlers handlers;
    // The handlers record into a multiset: order within a batch does not matter, but a duplicate
    // notification is counted twice.
    handlers.arrived = [this](size_t slot) { seen.insert("arrived " + std::to_string(slot)); };
    handlers.removed = [this](size_t slot) { seen.insert("removed " + std::to_string(slot)); };
    handlers.firstPassDone = [this] { seen.insert("first pass"); };
    discovery = std::make_unique<hid::Discovery>(
        backend, table, [this](std::function<void()> task) { queue.Post(std::move(task)); }, handlers);
    // ASSERT_TRUE inside a helper returns only from Start; the calling test keeps running.
    ASSERT_TRUE(discovery->Start());
  }
  // Runs the posted notifications until `count` more have been handled; returns them.
  Slots Next(size_t count) {
    seen.clear();
    // Stops early when the queue is empty, so a missing notification gives a smaller set instead
    // of a hang.
    while (seen.size() < count)
      if (!queue.RunOne()) break;
    return seen;
  }

  SimBackend backend;
  hid::RuntimeTable table;
  hid::testing::TaskQueue queue;
  Slots seen;
  std::unique_ptr<hid::Discovery> discovery;
};

TEST_F(SimDiscoveryTest, ScenarioProductsArriveThenFollowPlugAndUnplug) {
  Start();
  // Seven slots arrive from the instant scenario, plus the first-pass notice, so eight
  // notifications are awaited.
  EXPECT_EQ(Next(8), (Slots{"arrived 0", "arrived 1", "arrived 6", "arrived 7", "arrived 8", "arrived 9",
                            "arrived 10", "first pass"}));
  EXPECT_TRUE(table.Row(6).devicePath.starts_with("/sim/hidraw"));

  // The mouse behind the receiver occupies two slots, 6 and 7, so unplugging it removes both, and
  // plugging it by cable adds slots 4 and 5.
  backend.Unplug(Product::Mouse, Connection::Receiver);
  EXPECT_EQ(Next(2), (Slots{"removed 6", "removed 7"}));
  backend.Plug(Product::Mouse, Connection::Cable);
  EXPECT_EQ(Next(2), (Slots{"arrived 4", "arrived 5"}));
  backend.Unplug(Product::Headset, Connection::Cable);
  EXPECT_EQ(Next(1), (Slots{"removed 10"}));
  discovery->Stop();
  // After Stop, no notification is left posted in the queue.
  EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
}  // namespace tavlin::sim
