// The libudev backend and discovery over a sysfs tree faked by umockdev (run under umockdev-wrapper).

#include "hid/udev_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <umockdev.h>
#include <unistd.h>

#include <filesystem>

#include "hid/discovery.h"
#include "hid/interface_path.h"
#include "hid/known_device_table.h"
#include "task_queue.h"
#include "test_descriptors.h"

namespace tavlin::hid {
namespace {

using Log = std::vector<std::string>;

// umockdev's /dev nodes open fine but know no hidraw ioctls: answer HIDIOCGRAWINFO here.
class MockedNodes : public HidrawSystem {
 public:
  // OpenNode passes the path straight to open(), so umockdev's redirected /dev nodes open as plain
  // files; RawInfo always succeeds and fills in {3, 0, 0}, whose leading 3 is the same bus number
  // that the fake hid device's name and HID_ID start with.
  int OpenNode(const std::string& node, int flags) override { return ::open(node.c_str(), flags); }
  bool RawInfo(int, HidrawInfo& info) override {
    info = {3, 0, 0};
    return true;
  }
};

// Each ID is written as four lowercase hex digits in the usb attributes and as uppercase hex in
// the hid name and HID_ID.
struct Product {
  uint16_t vendor, product;
};

// Owns one umockdev testbed, which is freed in the destructor; each AddInterface call adds a
// usb_device, a usb_interface, a hid device and a hidraw node, each one the child of the one
// before.
class FakeSysfs {
 public:
  FakeSysfs() : testbed_(umockdev_testbed_new()) {}
  ~FakeSysfs() { g_object_unref(testbed_); }

  // A USB device with one HID interface and its hidraw node; returns the node's sysfs path.
  std::string AddInterface(Product p, uint16_t interfaceNumber, const std::vector<uint8_t>& descriptor) {
    // One counter numbers the usb device, the hid instance and the hidraw node, so the k-th call
    // (counting from 0) makes /dev/hidraw<k>; the tests' expected paths such as "/dev/hidraw1#..."
    // depend on this order.
    const int n = next_++;
    char text[64];
    std::snprintf(text, sizeof text, "usb1-%d", n);
    const std::string usbName = text;
    std::snprintf(text, sizeof text, "%04x", p.vendor);
    const std::string vendor = text;
    std::snprintf(text, sizeof text, "%04x", p.product);
    const std::string product = text;
    Owned usb(umockdev_testbed_add_device(testbed_, "usb", usbName.c_str(), nullptr, "idVendor",
                                          vendor.c_str(), "idProduct", product.c_str(), nullptr, "DEVTYPE",
                                          "usb_device", nullptr));
    // For example, usb1-0 with interface 1 gives the interface name "usb1-0:1.1" and
    // bInterfaceNumber "01".
    std::snprintf(text, sizeof text, "%s:1.%d", usbName.c_str(), interfaceNumber);
    std::string ifName = text;
    std::snprintf(text, sizeof text, "%02x", interfaceNumber);
    Owned usbInterface(umockdev_testbed_add_device(testbed_, "usb", ifName.c_str(), usb.get(),
                                                   "bInterfaceNumber", text, nullptr, "DEVTYPE",
                                                   "usb_interface", nullptr));
    // For example, kKeyboard with n = 1 gives "0003:320F:505C.0001" and HID_ID
    // "0003:0000320F:0000505C".
    std::snprintf(text, sizeof text, "0003:%04X:%04X.%04X", p.vendor, p.product, n);
    const std::string hidName = text;
    std::snprintf(text, sizeof text, "0003:%08X:%08X", p.vendor, p.product);
    Owned hid(umockdev_testbed_add_device(testbed_, "hid", hidName.c_str(), usbInterface.get(), nullptr,
                                          "HID_ID", text, "HID_NAME", "Test device", nullptr));
    std::vector<uint8_t> bytes = descriptor;  // the API takes a non-const pointer
    umockdev_testbed_set_attribute_binary(testbed_, hid.get(), "report_descriptor", bytes.data(),
                                          static_cast<gint>(bytes.size()));

    const std::string hidSys = hid.get();  // "/sys/devices/..."
    const std::string nodeSys = hidSys + "/hidraw/hidraw" + std::to_string(n);
    std::snprintf(text, sizeof text, "N: hidraw%d\nE: DEVNAME=/dev/hidraw%d\nE: MAJOR=241\nE: MINOR=%d\n", n,
                  n, n);
    // substr(4) strips the leading "/sys", so the record's P: line holds the devpath relative to
    // the sysfs root.
    const std::string record = "P: " + nodeSys.substr(4) + "\n" + text + "E: SUBSYSTEM=hidraw\n";
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    // The device link is made by hand inside the testbed root; it points two levels up, from
    // .../hidraw/hidrawN back to the hid device's directory.
    Owned root(umockdev_testbed_get_root_dir(testbed_));
    std::filesystem::create_directory_symlink("../../" + hidName,
                                              std::string(root.get()) + nodeSys + "/device");
    return nodeSys;
  }
  void Uevent(const std::string& syspath, const char* action) {
    umockdev_testbed_uevent(testbed_, syspath.c_str(), action);
  }
  void Remove(const std::string& syspath) { umockdev_testbed_remove_device(testbed_, syspath.c_str()); }

 private:
  // Frees a gchar string returned by umockdev when it leaves scope; it must not be copied, because
  // each copy would free the same pointer.
  struct Owned {
    explicit Owned(gchar* text) : text_(text) {}
    ~Owned() { g_free(text_); }
    const gchar* get() const { return text_; }
    gchar* text_;
  };
  UMockdevTestbed* testbed_;
  int next_ = 0;
};

constexpr Product kKeyboard{0x320F, 0x505C};
constexpr Product kPad{0x320F, 0x1004};
constexpr Product kHeadset{0x0C76, 0x1630};

// Members are declared so that sysfs and nodes outlive backend, and backend and table outlive
// discovery, which holds references to them.
struct UdevBackendTest : ::testing::Test {
  void SetUp() override {
    // Every test here needs the faked /sys and /dev, so without umockdev-wrapper each test is
    // skipped, not failed.
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
  }
  // Each handler writes to log first and then calls the optional hook, so a hook sees its own
  // entry already logged. Discovery posts its work to queue, so nothing is handled until RunUntil
  // drains it.
  void StartDiscovery() {
    backend = std::make_unique<UdevBackend>(nodes);
    ASSERT_TRUE(backend->Valid());
    DiscoveryHandlers handlers;
    handlers.arrived = [this](size_t slot) {
      log.push_back("arrived " + std::to_string(slot));
      if (onArrived) onArrived(slot);
    };
    handlers.removed = [this](size_t slot) {
      log.push_back("removed " + std::to_string(slot));
      if (onRemoved) onRemoved(slot);
    };
    handlers.firstPassDone = [this] { log.push_back("first pass"); };
    discovery = std::make_unique<Discovery>(
        *backend, table, [this](std::function<void()> task) { queue.Post(std::move(task)); }, handlers);
    ASSERT_TRUE(discovery->Start());
  }
  // Runs posted tasks one at a time until log holds count entries. If the queue runs dry first,
  // the test fails and prints the log so far.
  void RunUntil(size_t count) {
    while (log.size() < count)
      ASSERT_TRUE(queue.RunOne()) << "waiting for entry " << log.size() + 1 << " after "
                                  << ::testing::PrintToString(log);
  }
  // Discovery is destroyed here, while backend, table and queue are still alive.
  void TearDown() override { discovery.reset(); }

  FakeSysfs sysfs;
  MockedNodes nodes;
  std::unique_ptr<UdevBackend> backend;
  RuntimeTable table;
  testing::TaskQueue queue;
  Log log;
  std::function<void(size_t)> onArrived, onRemoved;
  std::unique_ptr<Discovery> discovery;
};

TEST_F(UdevBackendTest, EnumerationReadsIdentityFromSysfs) {
  sysfs.AddInterface(kKeyboard, 0, testing::BootKeyboard());
  sysfs.AddInterface(kKeyboard, 1, testing::CommandInterface());
  UdevBackend udev(nodes);
  auto found = udev.Enumerate();
  ASSERT_EQ(found.size(), 2u);
  // Enumerate's order is not fixed, so the results are sorted by node path before their indices
  // are checked.
  std::sort(found.begin(), found.end(), [](const HidNode& a, const HidNode& b) { return a.node < b.node; });
  EXPECT_EQ(found[0].node, "/dev/hidraw0");
  EXPECT_EQ(found[0].interfaceNumber, 0);
  EXPECT_EQ(found[1].node, "/dev/hidraw1");
  EXPECT_EQ(found[1].vendorId, 0x320F);
  EXPECT_EQ(found[1].productId, 0x505C);
  EXPECT_EQ(found[1].interfaceNumber, 1);
  EXPECT_EQ(found[1].reportDescriptor, testing::CommandInterface());
  EXPECT_NE(udev.Open("/dev/hidraw1", false), nullptr);
}

TEST_F(UdevBackendTest, KeyboardInterfaceOneClaimsItsTwoRows) {
  sysfs.AddInterface(kKeyboard, 0, testing::BootKeyboard());
  sysfs.AddInterface(kKeyboard, 1, testing::CommandInterface());
  StartDiscovery();
  RunUntil(3);
  // Interface 1 claims slots 1 and 0, in that order; the boot-keyboard interface 0 claims nothing,
  // and the first pass ends after both are handled.
  EXPECT_EQ(log, (Log{"arrived 1", "arrived 0", "first pass"}));
  EXPECT_EQ(table.Row(0).devicePath, "/dev/hidraw1#vid_320f&pid_505c&mi_01&col04");
  EXPECT_EQ(table.Row(1).devicePath, "/dev/hidraw1#vid_320f&pid_505c&mi_01&col03");
}

TEST_F(UdevBackendTest, HeadsetGetsCollectionZeroAndRowTen) {
  sysfs.AddInterface(kHeadset, 3, testing::HeadsetControls());
  StartDiscovery();
  RunUntil(2);
  EXPECT_EQ(log, (Log{"arrived 10", "first pass"}));
  EXPECT_EQ(table.Row(10).devicePath, "/dev/hidraw0#vid_0c76&pid_1630&mi_03");
  EXPECT_EQ(ParseCollectionNumber(table.Row(10).devicePath), 0);
}

// With usage page 0xFF00, the collection behind slot 0 does not match, so only slot 1 arrives; row
// 0 stays free even after the later headset arrives through an "add" uevent.
TEST_F(UdevBackendTest, VendorCollectionWithTheWrongUsagePageIsNeverClaimed) {
  sysfs.AddInterface(kKeyboard, 1, testing::CommandInterface(0xFF00));
  StartDiscovery();
  RunUntil(2);
  const std::string headset = sysfs.AddInterface(kHeadset, 3, testing::HeadsetControls());
  sysfs.Uevent(headset, "add");
  RunUntil(3);
  EXPECT_EQ(log, (Log{"arrived 1", "first pass", "arrived 10"}));
  EXPECT_TRUE(IsFree(table.Row(0)));
}

// The pad claims slots 9 and 8. The hook deletes the pad's sysfs entries on the first removal, so
// the second removal is handled with sysfs already gone. After that, every row except 10 must
// equal its initial value.
TEST_F(UdevBackendTest, RemovalFreesExactlyTheClaimedSlots) {
  sysfs.AddInterface(kHeadset, 3, testing::HeadsetControls());
  StartDiscovery();
  RunUntil(2);
  const std::string pad = sysfs.AddInterface(kPad, 1, testing::CommandInterface());
  sysfs.Uevent(pad, "add");
  RunUntil(4);
  // As on a real system, sysfs is gone by the time the removal is handled.
  onRemoved = [&](size_t) {
    if (std::filesystem::exists(pad)) sysfs.Remove(pad);
  };
  sysfs.Uevent(pad, "remove");
  RunUntil(6);
  EXPECT_EQ(log, (Log{"arrived 10", "first pass", "arrived 9", "arrived 8", "removed 8", "removed 9"}));
  auto expected = MakeRuntimeRows();
  expected[10] = table.Row(10);
  EXPECT_EQ(table.Rows(), expected);
  EXPECT_EQ(table.Row(10).present, 1);
}

// While the first pad holds slots 9 and 8, the second, identical pad arrives nowhere. Once both
// slots are freed, it claims them again under its own path, hidraw1.
TEST_F(UdevBackendTest, SecondIdenticalProductWaitsForTheFirstToBeRemoved) {
  const std::string first = sysfs.AddInterface(kPad, 1, testing::CommandInterface());
  StartDiscovery();
  RunUntil(3);
  const std::string second = sysfs.AddInterface(kPad, 1, testing::CommandInterface());
  sysfs.Uevent(second, "add");
  onRemoved = [&](size_t) {
    if (std::filesystem::exists(first)) sysfs.Remove(first);
  };
  sysfs.Uevent(first, "remove");
  RunUntil(7);
  EXPECT_EQ(
      log, (Log{"arrived 9", "arrived 8", "first pass", "removed 8", "removed 9", "arrived 9", "arrived 8"}));
  EXPECT_EQ(table.Row(8).devicePath, "/dev/hidraw1#vid_320f&pid_1004&mi_01&col04");
}

}  // namespace
}  // namespace tavlin::hid
