// Event interfaces: the event thread reads device events until its interface is detached or gone.

#include "devices/event_channel.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "devices/manager_fixture.h"
#include "devices/probe_driver.h"
#include "hid/interface_path.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;
using std::chrono::milliseconds;

// Builds the event interface path from the first node the backend lists for the cabled pad. at(0)
// throws when none is listed, so the path must be taken while the pad is plugged in.
std::string PadEventPath(sim::SimBackend& backend) {
  return hid::MakeInterfacePath(backend.NodeNames(Product::MousePad, Connection::Cable).at(0), 0x320F, 0x1004,
                                1, 3);
}

// Collects codes from the event thread for the test thread. Every access holds mutex, and Add
// notifies after each push so that WaitFor's predicate is checked again.
struct Codes {
  void Add(uint16_t code) {
    std::lock_guard lock(mutex);
    codes.push_back(code);
    arrived.notify_all();
  }
  // Waits for `count` codes (bounded: a guard against hanging, not a timing check).
  std::vector<uint16_t> WaitFor(size_t count) {
    std::unique_lock lock(mutex);
    // Returns either when the predicate holds or after 5 seconds. A short vector then fails the
    // EXPECT instead of blocking the test.
    arrived.wait_for(lock, std::chrono::seconds(5), [&] { return codes.size() >= count; });
    // A copy taken under the lock, so the caller can compare it while the thread may still add.
    return codes;
  }
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<uint16_t> codes;
};

TEST(EventChannel, EventsReachTheHandlerAndDetachEndsTheBlockedThread) {
  sim::SimBackend backend(Products({{Product::MousePad, Connection::Cable}}));
  Codes codes;
  EventChannel channel;
  // The handler is set before Attach, so the first events already reach it.
  channel.SetHandler([&](uint16_t code) { codes.Add(code); });
  ASSERT_TRUE(channel.Attach(backend, PadEventPath(backend)));
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_TRUE(channel.ThreadRunning());

  ASSERT_TRUE(backend.RaiseEvent(Product::MousePad, 0x401));
  ASSERT_TRUE(backend.RaiseEvent(Product::MousePad, 0x102));
  // Codes arrive in the order they were raised.
  EXPECT_EQ(codes.WaitFor(2), (std::vector<uint16_t>{0x401, 0x102}));

  // The thread is back in its blocking read: detaching wakes and joins it.
  channel.Detach();
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_FALSE(channel.ThreadRunning());
  // The backend still accepts the event while the pad is plugged. WaitFor(2) returns at once, and
  // a size of 2 shows the event never reached the handler.
  EXPECT_TRUE(backend.RaiseEvent(Product::MousePad, 0x401));
  EXPECT_EQ(codes.WaitFor(2).size(), 2u);
}

TEST(EventChannel, ReattachingRestartsTheThreadOnTheNewInterface) {
  sim::SimBackend backend(Products({{Product::MousePad, Connection::Cable}}));
  Codes codes;
  EventChannel channel;
  channel.SetHandler([&](uint16_t code) { codes.Add(code); });
  ASSERT_TRUE(channel.Attach(backend, PadEventPath(backend)));
  // Unplugging and plugging again gives the pad a fresh node, so the path is rebuilt for the
  // second Attach.
  backend.Unplug(Product::MousePad, Connection::Cable);
  backend.Plug(Product::MousePad, Connection::Cable);
  ASSERT_TRUE(channel.Attach(backend, PadEventPath(backend)));
  ASSERT_TRUE(backend.RaiseEvent(Product::MousePad, 0x401));
  // Exactly one code: the event reached the handler once, through the new interface.
  EXPECT_EQ(codes.WaitFor(1), (std::vector<uint16_t>{0x401}));
}

TEST(EventChannel, AnInterfaceThatCannotBeOpenedRunsNoThread) {
  sim::SimBackend backend(Products({{Product::MousePad, Connection::Cable}}));
  EventChannel channel;
  // Taken before Unplug, because PadEventPath needs the node to be listed.
  const std::string path = PadEventPath(backend);
  backend.Unplug(Product::MousePad, Connection::Cable);
  EXPECT_FALSE(channel.Attach(backend, path));
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_FALSE(channel.ThreadRunning());
}

TEST(DeviceEvents, PadEventArmsTheResynchronisationOnTheUiThread) {
  // Only the pad class gets a ProbeDriver, whose syncs count and kSyncRequest code the test uses;
  // every other class gets its usual driver.
  auto makeDriver = [](size_t classRow) -> DriverPtr {
    if (classRow == kMousePadClass) return MakeDriverPtr<ProbeDriver>();
    return MakeDriver(classRow);
  };
  ManagerFixture f(Products({{Product::MousePad, Connection::Cable}}), makeDriver);
  f.Discover();
  // The cast holds only because makeDriver built the pad's driver as a ProbeDriver.
  auto& pad = static_cast<ProbeDriver&>(f.Driver(DeviceFamily::MousePad));
  FakeTimerHost& timers = f.host.FakeTimers(f.Position(DeviceFamily::MousePad));
  ASSERT_TRUE(pad.EventInterfaceAttached(EventLink::Cable));

  ASSERT_TRUE(f.backend.RaiseEvent(Product::MousePad, ProbeDriver::kSyncRequest));
  // The event arrives on the event thread, but the timer is armed on the UI thread, so the fixture
  // is pumped until the timer shows as armed.
  ASSERT_TRUE(f.RunUntil([&] { return timers.Armed(kTimerSyncFromDevice); }));
  EXPECT_EQ(pad.syncs, 0);
  // The two steps pin the delay at 500 ms. After 499 ms nothing has fired; the next millisecond
  // reaches the due time, where Advance fires the timer and the probe counts one sync.
  f.clock.Advance(milliseconds(499));
  EXPECT_EQ(pad.syncs, 0);
  f.clock.Advance(milliseconds(1));
  EXPECT_EQ(pad.syncs, 1);

  f.backend.Unplug(Product::MousePad, Connection::Cable);
  // The event interface is dropped asynchronously after the unplug, so the fixture is pumped until
  // it is gone.
  ASSERT_TRUE(f.RunUntil([&] { return !pad.EventInterfaceAttached(EventLink::Cable); }));
  // With the pad gone, the backend refuses the event.
  EXPECT_FALSE(f.backend.RaiseEvent(Product::MousePad, ProbeDriver::kSyncRequest));
}

// An event may arrive while the product is released: the thread that delivers it must be gone before any
// part of the driver is destroyed, not only its base.
class DestructionWitness : public ProbeDriver {
 public:
  explicit DestructionWitness(std::optional<bool>& attachedAtDestruction)
      : attachedAtDestruction_(attachedAtDestruction) {}
  // This destructor runs before ProbeDriver's and the base destructors. A recorded false therefore
  // means the event thread ended before any part of the driver was torn down.
  ~DestructionWitness() override { attachedAtDestruction_ = EventInterfaceAttached(EventLink::Cable); }

 private:
  std::optional<bool>& attachedAtDestruction_;
};

TEST(DeviceEvents, EventThreadsEndBeforeTheDriverIsDestroyed) {
  std::optional<bool> attachedAtDestruction;
  auto makeDriver = [&](size_t classRow) -> DriverPtr {
    if (classRow == kMousePadClass) return MakeDriverPtr<DestructionWitness>(attachedAtDestruction);
    return MakeDriver(classRow);
  };
  ManagerFixture f(Products({{Product::MousePad, Connection::Cable}}), makeDriver);
  f.Discover();
  ASSERT_TRUE(f.Driver(DeviceFamily::MousePad).EventInterfaceAttached(EventLink::Cable));

  f.manager->ReleaseDevices();
  // A value proves the witness was destroyed inside ReleaseDevices.
  ASSERT_TRUE(attachedAtDestruction.has_value());
  EXPECT_FALSE(*attachedAtDestruction);
}

}  // namespace
}  // namespace tavlin::devices::testing
