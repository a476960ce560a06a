#include "hid/discovery.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "fake_backend.h"
#include "hid/interface_path.h"
#include "hid/known_device_table.h"
#include "task_queue.h"
#include "test_descriptors.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;
using testing::FakeBackend;
using testing::TaskQueue;
using Log = std::vector<std::string>;

HidNode Node(const std::string& name, uint16_t product, uint16_t mi, std::vector<uint8_t> descriptor,
             uint16_t vendor = 0x320F) {
  return HidNode{name, vendor, product, mi, std::move(descriptor)};
}
HidNode Keyboard(const std::string& name) { return Node(name, 0x505C, 1, testing::CommandInterface()); }
HidNode Headset(const std::string& name) { return Node(name, 0x1630, 3, testing::HeadsetControls(), 0x0C76); }
HidNode Pad(const std::string& name) { return Node(name, 0x1004, 1, testing::CommandInterface()); }

struct DiscoveryTest : ::testing::Test {
  void Start(std::chrono::milliseconds stopWait = 1000ms) {
    DiscoveryHandlers handlers;
    handlers.arrived = [this](size_t slot) { Note("arrived", slot); };
    handlers.removed = [this](size_t slot) { Note("removed", slot); };
    handlers.firstPassDone = [this] { log.push_back("first pass"); };
    handlers.accessProblems = [this](std::vector<AccessProblem> problems) {
      std::string entry = "refused:";
      for (const AccessProblem& p : problems) entry += " " + p.node + "/" + std::to_string(p.error);
      log.push_back(entry);
    };
    discovery = std::make_unique<Discovery>(
        backend, table, [this](std::function<void()> task) { queue.Post(std::move(task)); }, handlers,
        stopWait);
    ASSERT_TRUE(discovery->Start());
  }
  // Runs posted tasks on this thread until the log holds `count` entries.
  void RunUntil(size_t count) {
    while (log.size() < count) ASSERT_TRUE(queue.RunOne()) << "waiting for entry " << log.size() + 1;
  }
  void Note(const char* what, size_t slot) {
    log.push_back(std::string(what) + " " + std::to_string(slot));
    const DeviceIdentity row = table.Row(slot);
    seenPaths.push_back(row.devicePath);
    // The table stands still while a handler runs: the slot is exactly as the notification says.
    EXPECT_EQ(row.present == 1, std::string(what) == "arrived") << what << " " << slot;
    if (onHandled) onHandled(slot);
  }

  FakeBackend backend;
  RuntimeTable table;
  TaskQueue queue;
  Log log;
  std::vector<std::string> seenPaths;
  std::function<void(size_t)> onHandled;
  std::unique_ptr<Discovery> discovery;
};

TEST_F(DiscoveryTest, FirstPassClaimsWhatIsPresentThenSignalsOnce) {
  backend.Present(Node("/dev/hidraw0", 0x505C, 0, testing::BootKeyboard()));
  backend.Present(Keyboard("/dev/hidraw1"));
  backend.Present(Headset("/dev/hidraw2"));
  // While slot 1 is being handled, slot 0 of the same node has not been claimed yet.
  onHandled = [this](size_t slot) {
    if (slot == 1) {
      EXPECT_TRUE(IsFree(table.Row(0)));
    }
  };
  Start();
  RunUntil(4);
  EXPECT_EQ(log, (Log{"arrived 1", "arrived 0", "arrived 10", "first pass"}));
  EXPECT_EQ(seenPaths, (std::vector<std::string>{"/dev/hidraw1#vid_320f&pid_505c&mi_01&col03",
                                                 "/dev/hidraw1#vid_320f&pid_505c&mi_01&col04",
                                                 "/dev/hidraw2#vid_0c76&pid_1630&mi_03"}));
  discovery->Stop();
  EXPECT_EQ(queue.Pending(), 0u) << "nothing more than one first-pass notification";
}

TEST_F(DiscoveryTest, FirstPassIsSignalledWithNoDevice) {
  Start();
  RunUntil(1);
  discovery->Stop();
  EXPECT_EQ(log, Log{"first pass"});
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(DiscoveryTest, ReceiverPlugAndUnplugClaimAndFreeItsOwnSlots) {
  backend.Present(Keyboard("/dev/hidraw1"));
  Start();
  RunUntil(3);
  backend.Plug(Node("/dev/hidraw5", 0x221D, 1, testing::CommandInterface()));
  RunUntil(5);
  EXPECT_EQ(table.Row(6).deviceType, 6);
  EXPECT_TRUE(IsFree(table.Row(4)));
  backend.Unplug("/dev/hidraw5");
  RunUntil(7);
  EXPECT_EQ(
      log, (Log{"arrived 1", "arrived 0", "first pass", "arrived 7", "arrived 6", "removed 6", "removed 7"}));
  // Exactly the receiver's slots were freed; the keyboard is still there.
  auto expected = MakeRuntimeRows();
  expected[0] = table.Row(0);
  expected[1] = table.Row(1);
  EXPECT_EQ(table.Rows(), expected);
  EXPECT_EQ(table.Row(0).present, 1);
}

TEST_F(DiscoveryTest, VendorCollectionOnTheWrongUsagePageIsNeverClaimed) {
  backend.Present(Node("/dev/hidraw1", 0x505C, 1, testing::CommandInterface(0xFF00)));
  Start();
  RunUntil(2);  // the consumer collection still matches its own row
  backend.Plug(Node("/dev/hidraw4", 0x221C, 1, testing::CommandInterface(0xFF00)));
  backend.Plug(Headset("/dev/hidraw2"));  // handled after the mouse: a marker that it has been seen
  RunUntil(4);
  EXPECT_EQ(log, (Log{"arrived 1", "first pass", "arrived 5", "arrived 10"}));
  EXPECT_TRUE(IsFree(table.Row(0)));
  EXPECT_TRUE(IsFree(table.Row(4)));
}

TEST_F(DiscoveryTest, SecondIdenticalProductWaitsUntilTheFirstIsRemoved) {
  backend.Present(Pad("/dev/hidraw1"));
  Start();
  RunUntil(3);
  backend.Plug(Pad("/dev/hidraw2"));
  backend.Unplug("/dev/hidraw1");
  RunUntil(7);
  EXPECT_EQ(
      log, (Log{"arrived 9", "arrived 8", "first pass", "removed 8", "removed 9", "arrived 9", "arrived 8"}));
  EXPECT_EQ(table.Row(8).devicePath, "/dev/hidraw2#vid_320f&pid_1004&mi_01&col04");
  EXPECT_EQ(table.Row(9).devicePath, "/dev/hidraw2#vid_320f&pid_1004&mi_01&col03");
}

// With every slot claimed there is nothing an enumeration could claim: a product plugged then is not
// looked for until a slot is freed, and the freeing brings one enumeration pass, which finds it.
TEST_F(DiscoveryTest, WithEverySlotClaimedNothingIsEnumeratedUntilASlotIsFreed) {
  backend.Present(Keyboard("/dev/hidraw1"));
  backend.Present(Node("/dev/hidraw2", 0x5001, 1, testing::CommandInterface()));
  backend.Present(Node("/dev/hidraw3", 0x221C, 1, testing::CommandInterface()));
  backend.Present(Node("/dev/hidraw4", 0x221D, 1, testing::CommandInterface()));
  backend.Present(Pad("/dev/hidraw5"));
  backend.Present(Headset("/dev/hidraw6"));
  Start();
  RunUntil(12);
  ASSERT_TRUE(table.AllSlotsClaimed());
  const int enumerations = backend.Enumerations();

  backend.Plug(Keyboard("/dev/hidraw7"));  // a second keyboard: no slot for it
  backend.Unplug("/dev/hidraw1");          // the first keyboard's two slots are freed
  RunUntil(16);
  EXPECT_EQ(Log(log.begin() + 12, log.end()), (Log{"removed 0", "removed 1", "arrived 1", "arrived 0"}));
  EXPECT_EQ(table.Row(0).devicePath, "/dev/hidraw7#vid_320f&pid_505c&mi_01&col04");
  // One pass, the one after the slots were freed; none for the keyboard that came while all were claimed.
  EXPECT_EQ(backend.Enumerations(), enumerations + 1);
}

// Commands are writes: a node this user may only read is not claimed but reported, until it can be opened
// for writing or goes away.
TEST_F(DiscoveryTest, NodeThisUserCannotOpenIsReportedAndClaimedOnceItCanBe) {
  backend.Present(Headset("/dev/hidraw2"));
  backend.Present(Keyboard("/dev/hidraw4"));
  backend.SetReadOnly("/dev/hidraw2");
  backend.SetAccessible("/dev/hidraw4", false);
  Start();
  RunUntil(3);
  EXPECT_TRUE(IsFree(table.Row(10)));
  EXPECT_TRUE(IsFree(table.Row(0)));
  backend.SetAccessible("/dev/hidraw2", true);
  backend.Plug(Headset("/dev/hidraw2"));  // the node's next event, e.g. after the udev rule is installed
  backend.Unplug("/dev/hidraw4");
  RunUntil(6);
  const std::string eacces = std::to_string(EACCES);
  EXPECT_EQ(log, (Log{"refused: /dev/hidraw2/" + eacces,
                      "refused: /dev/hidraw2/" + eacces + " /dev/hidraw4/" + eacces, "first pass",
                      "refused: /dev/hidraw4/" + eacces, "arrived 10", "refused:"}));
}

TEST_F(DiscoveryTest, ReusedNodeNameReleasesTheOldInterfacesFirst) {
  backend.Present(Keyboard("/dev/hidraw3"));
  Start();
  RunUntil(3);
  backend.Plug(Keyboard("/dev/hidraw3"));  // the same interfaces announced again: nothing changes
  backend.Plug(Headset("/dev/hidraw3"));   // another product on the same node: the keyboard is gone
  RunUntil(6);
  EXPECT_EQ(log, (Log{"arrived 1", "arrived 0", "first pass", "removed 0", "removed 1", "arrived 10"}));
}

// After an overrun the events are gone for good: discovery looks again at what is present and keeps
// listening.
TEST_F(DiscoveryTest, LostHotplugEventsAreMadeUpByLookingAgain) {
  backend.Present(Keyboard("/dev/hidraw1"));
  Start();
  RunUntil(3);
  backend.Vanish("/dev/hidraw1");
  backend.Present(Headset("/dev/hidraw2"));
  backend.Overrun();
  RunUntil(6);
  backend.Plug(Pad("/dev/hidraw3"));
  RunUntil(8);
  EXPECT_EQ(log, (Log{"arrived 1", "arrived 0", "first pass", "removed 0", "removed 1", "arrived 10",
                      "arrived 9", "arrived 8"}));
}

TEST_F(DiscoveryTest, StopDoesNotWaitForAnArrivalNobodyHandles) {
  backend.Present(Keyboard("/dev/hidraw1"));
  Start();
  ASSERT_TRUE(queue.WaitForTask());  // the first arrival is posted and discovery waits for it
  discovery->Stop();
  while (queue.Pending() > 0) queue.RunOne();
  EXPECT_EQ(log, Log{}) << "a posted arrival that had not started must not run after Stop";
}

TEST_F(DiscoveryTest, StopWaitForARunningHandlerIsBounded) {
  backend.Present(Headset("/dev/hidraw2"));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> entered;
  onHandled = [&](size_t) {
    entered.set_value();
    released.wait();
  };
  Start(20ms);
  std::thread application([&] { queue.RunOne(); });  // the handler blocks on this thread
  entered.get_future().wait();
  discovery->Stop();  // must come back although the handler has not finished
  release.set_value();
  application.join();
  EXPECT_EQ(log, Log{"arrived 10"});
}

}  // namespace
}  // namespace tavlin::hid
