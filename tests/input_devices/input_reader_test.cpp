// The products' own input through the real udev and libevdev code, against event nodes faked by umockdev:
// which nodes are a product's, the events as the kernel reports them (a drop included), and the nodes
// taken from the desktop and given back on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "fake_input_devices.h"
#include "input/input_nodes.h"
#include "input/input_reader.h"

namespace tavlin::input::testing {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kVendor = 0x320F, kKeyboardProduct = 0x505C, kOtherVendor = 0x046D, kOtherProduct = 0xC31C;
constexpr uint32_t kUsageA = 0x04, kUsageB = 0x05;

// What a reader handed over, and whether it ended.
class Collected {
 public:
  InputReader::EventHandler Handler() {
    return [this](const InputEvent& event) {
      std::lock_guard lock(mutex_);
      events_.push_back(event);
      changed_.notify_all();
    };
  }
  InputReader::EndHandler EndHandler() {
    return [this] {
      std::lock_guard lock(mutex_);
      ended_ = true;
      changed_.notify_all();
    };
  }
  // The key events (presses and releases), once `count` of them came.
  std::vector<InputEvent> Keys(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 10s, [&] { return KeysLocked().size() >= count; });
    return KeysLocked();
  }
  std::vector<InputEvent> All() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool WaitForEnd() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return ended_; });
  }

 private:
  std::vector<InputEvent> KeysLocked() const {
    std::vector<InputEvent> keys;
    for (const InputEvent& event : events_)
      if (event.type == EV_KEY) keys.push_back(event);
    return keys;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<InputEvent> events_;
  bool ended_ = false;
};

struct InputDevices : ::testing::Test {
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
    keyboardNode = fake.AddProduct(kVendor, kKeyboardProduct, {NodeKind::kKeyboard, NodeKind::kPointer}, &nodes);
  }
  FakeInputDevices fake;
  WatchedNodes watched;
  std::string keyboardNode;
  std::vector<std::string> nodes;  // the keyboard's: its keys, then its pointer
};

TEST_F(InputDevices, AProductsEventNodesAreFoundBesideItsCommandInterfaceAndNoOthers) {
  std::vector<std::string> otherNodes;
  const std::string other = fake.AddProduct(kOtherVendor, kOtherProduct, {NodeKind::kKeyboard}, &otherNodes);
  EXPECT_EQ(FindInputNodes(keyboardNode), nodes);
  EXPECT_EQ(FindInputNodes(other), otherNodes);
  // A simulated node, a node that is not there, and a name that is no node.
  EXPECT_TRUE(FindInputNodes("/sim/hidraw0").empty());
  EXPECT_TRUE(FindInputNodes("/dev/hidraw9").empty());
  EXPECT_TRUE(FindInputNodes("").empty());
}

// Each key event with the kernel's time; the repeat of a held key comes as it is (value 2); the reports'
// ends do not come at all.
TEST_F(InputDevices, EventsComeAsTheKernelReportsThemWithTheirTimes) {
  fake.Play(nodes[0], Join({KeyReport(0.0, KEY_A, kUsageA, true),
                            {{0.25, EV_KEY, KEY_A, 2}, {0.25, EV_SYN, SYN_REPORT, 0}},
                            KeyReport(0.3, KEY_A, kUsageA, false)}));
  Collected collected;
  InputReader reader(watched);
  ASSERT_EQ(reader.Start({nodes[0]}, InputReader::Grab::kNone, collected.Handler()), InputReader::Opened::kReading);
  const std::vector<InputEvent> expected = {{EV_KEY, KEY_A, 1, 0}, {EV_KEY, KEY_A, 2, 250}, {EV_KEY, KEY_A, 0, 300}};
  EXPECT_EQ(collected.Keys(3), expected);
  reader.Stop();
  for (const InputEvent& event : collected.All()) EXPECT_NE(event.type, EV_SYN);
  EXPECT_EQ(collected.All().front(), (InputEvent{EV_MSC, MSC_SCAN, 0x70000 + kUsageA, 0}));
}

// The kernel dropped events while A was held (SYN_DROPPED): the keyboard says no key is down, so A's
// release comes before anything after the drop; no key stays down.
TEST_F(InputDevices, AfterADropTheMissedReleaseComesFirst) {
  fake.Play(nodes[0], Join({KeyReport(0.0, KEY_A, kUsageA, true),
                            {{0.05, EV_SYN, SYN_DROPPED, 0}, {0.05, EV_SYN, SYN_REPORT, 0}},
                            KeyReport(0.1, KEY_B, kUsageB, true), KeyReport(0.15, KEY_B, kUsageB, false)}));
  Collected collected;
  InputReader reader(watched);
  ASSERT_EQ(reader.Start({nodes[0]}, InputReader::Grab::kNone, collected.Handler()), InputReader::Opened::kReading);
  const std::vector<InputEvent> keys = collected.Keys(4);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], (InputEvent{EV_KEY, KEY_A, 1, 0}));
  EXPECT_EQ(keys[1].code, KEY_A);
  EXPECT_EQ(keys[1].value, 0);
  EXPECT_EQ(keys[2], (InputEvent{EV_KEY, KEY_B, 1, 100}));
  EXPECT_EQ(keys[3], (InputEvent{EV_KEY, KEY_B, 0, 150}));
}

// What is taken from the desktop, by the reader's choice, and given back and closed on stop.
TEST_F(InputDevices, NodesAreTakenAsAskedAndGivenBackOnStop) {
  const struct {
    InputReader::Grab grab;
    std::vector<std::string> log;
  } cases[] = {
      {InputReader::Grab::kNone, {"close " + nodes[0], "close " + nodes[1]}},
      {InputReader::Grab::kAll,
       {"grab " + nodes[0], "grab " + nodes[1], "release " + nodes[0], "close " + nodes[0], "release " + nodes[1],
        "close " + nodes[1]}},
      // The pointer stays with the user.
      {InputReader::Grab::kAllButPointers, {"grab " + nodes[0], "release " + nodes[0], "close " + nodes[0], "close " + nodes[1]}},
  };
  for (const auto& c : cases) {
    WatchedNodes seam;
    {
      InputReader reader(seam);
      ASSERT_EQ(reader.Start(nodes, c.grab, [](const InputEvent&) {}), InputReader::Opened::kReading);
      EXPECT_EQ(reader.OpenNodes(), 2u);
    }  // the reader goes: it stops
    EXPECT_EQ(seam.Log(), c.log) << static_cast<int>(c.grab);
  }
}

// Enter is still held when the recording starts (it chose the recording): its release must reach the
// desktop, or the desktop would repeat it for ever. The keyboard is taken once it is released, and what
// came before is not handed over.
TEST(InputDevicesHeld, AKeyHeldAtTheStartIsReleasedToTheDesktopBeforeTheKeyboardIsTaken) {
  if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
  FakeInputDevices fake;
  fake.HoldKeys({KEY_ENTER});
  std::vector<std::string> nodes;
  fake.AddProduct(kVendor, kKeyboardProduct, {NodeKind::kKeyboard}, &nodes);
  fake.Play(nodes[0], Join({KeyReport(0.0, KEY_ENTER, 0x28, false), KeyReport(0.1, KEY_A, kUsageA, true)}));
  WatchedNodes watched;
  Collected collected;
  InputReader reader(watched);
  ASSERT_EQ(reader.Start(nodes, InputReader::Grab::kAll, collected.Handler()), InputReader::Opened::kReading);
  // Enter's release came while the node was not taken: it went to the desktop alone.
  EXPECT_EQ(collected.Keys(1), (std::vector<InputEvent>{{EV_KEY, KEY_A, 1, 100}}));
  EXPECT_EQ(watched.Log(), std::vector<std::string>{"grab " + nodes[0]});
}

// A node that breaks (unplugged) is given back and closed on the reader's thread; with none left, the
// reader says so. Nodes that cannot be opened leave nothing to read.
TEST_F(InputDevices, ANodeThatGoesAwayIsGivenBackAndTheReaderSaysSo) {
  watched.BreakOnGrab(nodes[0]);
  Collected collected;
  InputReader reader(watched);
  ASSERT_EQ(reader.Start({nodes[0]}, InputReader::Grab::kAll, collected.Handler(), collected.EndHandler()),
            InputReader::Opened::kReading);
  ASSERT_TRUE(collected.WaitForEnd());
  EXPECT_EQ(watched.Log(), (std::vector<std::string>{"grab " + nodes[0], "release " + nodes[0], "close " + nodes[0]}));
  EXPECT_EQ(reader.OpenNodes(), 0u);
  reader.Stop();
  EXPECT_EQ(watched.Log().size(), 3u);  // nothing given back twice

  EXPECT_EQ(reader.Start({}, InputReader::Grab::kAll, collected.Handler()), InputReader::Opened::kNoNodes);
  EXPECT_EQ(reader.Start({"/dev/input/event77"}, InputReader::Grab::kAll, collected.Handler()),
            InputReader::Opened::kDenied);
  EXPECT_FALSE(reader.Running());
}

}  // namespace
}  // namespace tavlin::input::testing
