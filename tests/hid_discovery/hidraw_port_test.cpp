// The hidraw port's I/O loop on a SOCK_SEQPACKET socket pair, which keeps report boundaries as hidraw does.

#include "hid/hidraw_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "hid/hid_channel.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> Report(uint8_t id, size_t length, uint8_t fill) {
  std::vector<uint8_t> report(length, fill);
  report[0] = id;
  return report;
}

TopLevelCollection Collection(uint16_t number, std::vector<uint8_t> reportIds) {
  TopLevelCollection c;
  c.number = number;
  c.reportIds = std::move(reportIds);
  c.inputReportLength = 65;
  c.outputReportLength = 65;
  return c;
}

// One end is the port (the node), the other plays the device.
struct SocketPairPort : ::testing::Test {
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    owned = HidrawPort::Adopt(fds[0]);
    ASSERT_NE(owned, nullptr);
    port = owned.get();
    device = fds[1];
  }
  void TearDown() override { CloseDevice(); }
  void Send(const std::vector<uint8_t>& report) const {
    ASSERT_EQ(::send(device, report.data(), report.size(), 0), static_cast<ssize_t>(report.size()));
  }
  void CloseDevice() {
    if (device >= 0) ::close(device);
    device = -1;
  }

  std::unique_ptr<HidrawPort> owned;
  HidrawPort* port = nullptr;
  int device = -1;
};

TEST_F(SocketPairPort, ReadsWholeReportsOneAtATime) {
  Send(Report(0x04, 65, 0xA5));
  Send(Report(0x03, 3, 0x11));
  std::vector<uint8_t> buffer(128, 0);
  IoResult first = port->Read(buffer, 1000ms);
  ASSERT_EQ(first.status, IoStatus::Ok);
  EXPECT_EQ(first.bytes, 65u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 65), Report(0x04, 65, 0xA5));
  IoResult second = port->Read(buffer, 1000ms);
  ASSERT_EQ(second.status, IoStatus::Ok);
  EXPECT_EQ(second.bytes, 3u);
  EXPECT_EQ(buffer[0], 0x03);
}

TEST_F(SocketPairPort, ReadTimesOutWhenTheDeviceIsSilent) {
  std::vector<uint8_t> buffer(65);
  EXPECT_EQ(port->Read(buffer, 20ms).status, IoStatus::TimedOut);
  EXPECT_EQ(port->Read(buffer, 0ms).status, IoStatus::TimedOut);
  // The port stays usable after a time-out.
  Send(Report(0x04, 65, 1));
  EXPECT_EQ(port->Read(buffer, 1000ms).status, IoStatus::Ok);
}

TEST_F(SocketPairPort, WriteDeliversTheReportUnchanged) {
  const auto report = Report(0x04, 65, 0x5A);
  IoResult result = port->Write(report, 1000ms);
  ASSERT_EQ(result.status, IoStatus::Ok);
  EXPECT_EQ(result.bytes, 65u);
  std::vector<uint8_t> received(128);
  const ssize_t n = ::recv(device, received.data(), received.size(), 0);
  ASSERT_EQ(n, 65);
  received.resize(65);
  EXPECT_EQ(received, report);
}

TEST_F(SocketPairPort, ClosedPeerEndsReadsAndWrites) {
  CloseDevice();
  std::vector<uint8_t> buffer(65);
  EXPECT_EQ(port->Read(buffer, std::nullopt).status, IoStatus::Gone);
  EXPECT_EQ(port->Write(Report(0x04, 65, 0), 1000ms).status, IoStatus::Gone);  // and no SIGPIPE
}

TEST_F(SocketPairPort, ReportsQueuedBeforeThePeerClosedAreStillRead) {
  Send(Report(0x03, 3, 7));
  CloseDevice();
  std::vector<uint8_t> buffer(65);
  EXPECT_EQ(port->Read(buffer, std::nullopt).status, IoStatus::Ok);
  EXPECT_EQ(port->Read(buffer, std::nullopt).status, IoStatus::Gone);
}

TEST_F(SocketPairPort, CancelWakesABlockedReadAndStaysInForce) {
  std::vector<uint8_t> buffer(65);
  Send(Report(0x04, 65, 7));
  std::promise<void> firstRead;
  auto reader = std::async(std::launch::async, [&] {
    port->Read(buffer, std::nullopt);  // takes the report waiting there
    firstRead.set_value();
    return port->Read(buffer, std::nullopt).status;  // nothing more comes: blocks
  });
  ASSERT_EQ(firstRead.get_future().wait_for(5s), std::future_status::ready);
  // The reader is inside its second read and must stay there: only the cancel may end it.
  ASSERT_EQ(reader.wait_for(50ms), std::future_status::timeout) << "the read ended by itself";
  port->Cancel();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready) << "a cancelled read must not hang";
  EXPECT_EQ(reader.get(), IoStatus::Cancelled);
  Send(Report(0x04, 65, 1));
  EXPECT_EQ(port->Read(buffer, 1000ms).status, IoStatus::Cancelled);
  EXPECT_EQ(port->Write(Report(0x04, 65, 0), 1000ms).status, IoStatus::Cancelled);
}

// The same loop seen through a channel on the keyboard's command collection (report ID 4), which shares
// the node with the event collection (report ID 3).
struct ChannelOnSocket : SocketPairPort {
  void SetUp() override {
    SocketPairPort::SetUp();
    channel.Open(std::move(owned), Collection(4, {0x04}), "/dev/hidraw0#vid_320f&pid_505c&mi_01&col04");
  }
  HidChannel channel;
};

TEST_F(ChannelOnSocket, ReportsOfTheOtherCollectionAreSkipped) {
  Send(Report(0x03, 3, 0x22));
  Send(Report(0x03, 3, 0x23));
  Send(Report(0x04, 65, 0x44));
  std::vector<uint8_t> buffer(65);
  size_t read = 0;
  ASSERT_NE(channel.Read(buffer.data(), buffer.size(), &read, 1000), 0);
  EXPECT_EQ(read, 65u);
  EXPECT_EQ(buffer[0], 0x04);
  EXPECT_EQ(buffer[1], 0x44);
}

TEST_F(ChannelOnSocket, OnlyForeignReportsEndInATimeOut) {
  Send(Report(0x03, 3, 0x22));
  std::vector<uint8_t> buffer(65);
  size_t read = 1;
  EXPECT_EQ(channel.Read(buffer.data(), buffer.size(), &read, 30), 0);
  EXPECT_EQ(read, 0u);
}

TEST_F(ChannelOnSocket, CloseFromAnotherThreadEndsABlockedRead) {
  std::vector<uint8_t> buffer(65);
  Send(Report(0x04, 65, 7));
  std::promise<void> firstRead;
  auto reader = std::async(std::launch::async, [&] {
    size_t read = 1;
    channel.Read(buffer.data(), buffer.size(), &read, kInfinite);  // takes the report waiting there
    firstRead.set_value();
    const int ok = channel.Read(buffer.data(), buffer.size(), &read, kInfinite);  // blocks
    return std::make_pair(ok, read);
  });
  ASSERT_EQ(firstRead.get_future().wait_for(5s), std::future_status::ready);
  // The reader is inside its second read and must stay there: only the close may end it.
  ASSERT_EQ(reader.wait_for(50ms), std::future_status::timeout) << "the read ended by itself";
  channel.Close();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready) << "Close must wake the reader";
  EXPECT_EQ(reader.get(), std::make_pair(0, size_t{0}));
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(ChannelOnSocket, UnpluggedDeviceEndsAnInfiniteRead) {
  CloseDevice();
  std::vector<uint8_t> buffer(65);
  size_t read = 1;
  EXPECT_EQ(channel.Read(buffer.data(), buffer.size(), &read, kInfinite), 0);
}

// Stands in for the kernel: "opens" one end of a socket pair, and answers HIDIOCGRAWINFO or not.
class FakeKernel : public HidrawSystem {
 public:
  explicit FakeKernel(bool answersInfo) : answersInfo_(answersInfo) {}
  int OpenNode(const std::string& node, int flags) override {
    lastNode = node;
    lastFlags = flags;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    peer = fds[1];
    opened = fds[0];
    return fds[0];
  }
  bool RawInfo(int, HidrawInfo& info) override {
    if (!answersInfo_) {
      errno = ENOTTY;
      return false;
    }
    info = {3, 0x320F, 0x505C};
    return true;
  }
  ~FakeKernel() override {
    if (peer >= 0) ::close(peer);
  }
  std::string lastNode;
  int lastFlags = 0;
  int opened = -1;
  int peer = -1;

 private:
  bool answersInfo_;
};

TEST(HidrawOpen, OpensWithTheRequestedAccessAndKeepsTheNodeInfo) {
  FakeKernel kernel(true);
  auto port = HidrawPort::OpenNode(kernel, "/dev/hidraw9", true);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(kernel.lastNode, "/dev/hidraw9");
  EXPECT_EQ(kernel.lastFlags & O_ACCMODE, O_RDWR);
  EXPECT_EQ(port->Info().vendorId, 0x320F);
  EXPECT_EQ(port->Info().productId, 0x505C);

  FakeKernel readOnly(true);
  ASSERT_NE(HidrawPort::OpenNode(readOnly, "/dev/hidraw9", false), nullptr);
  EXPECT_EQ(readOnly.lastFlags & O_ACCMODE, O_RDONLY);
}

TEST(HidrawOpen, ANodeThatIsNotHidrawIsClosedAndRefused) {
  FakeKernel kernel(false);
  EXPECT_EQ(HidrawPort::OpenNode(kernel, "/dev/hidraw9", false), nullptr);
  EXPECT_EQ(errno, ENOTTY);
  EXPECT_EQ(::fcntl(kernel.opened, F_GETFD), -1) << "the fd must not leak";
}

// write() on a hidraw node may block in the USB stack for seconds whatever O_NONBLOCK says: this kernel's
// writes stay inside until the test lets them go (or a guard long after any time-out of the test).
class StuckWriteKernel : public FakeKernel {
 public:
  StuckWriteKernel() : FakeKernel(true) {}
  ssize_t WriteReport(int, std::span<const uint8_t> report, bool) override {
    std::unique_lock lock(mutex_);
    ++inside_;
    changed_.notify_all();
    if (!changed_.wait_for(lock, 20s, [&] { return released_; })) guardExpired_ = true;
    --inside_;
    changed_.notify_all();
    return static_cast<ssize_t>(report.size());
  }
  void WaitUntilInside() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return inside_ > 0; });
  }
  // A write was let go by the guard: whoever waited for it waited far beyond its time-out.
  bool GuardExpired() {
    std::lock_guard lock(mutex_);
    return guardExpired_;
  }
  // Lets every write go and waits until none is inside any more.
  void Release() {
    std::unique_lock lock(mutex_);
    released_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return inside_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int inside_ = 0;
  bool released_ = false;
  bool guardExpired_ = false;
};

TEST(HidrawWrite, AWriteStuckInTheKernelStillEndsAtItsTimeOut) {
  StuckWriteKernel kernel;
  auto port = HidrawPort::OpenNode(kernel, "/dev/hidraw9", true);
  ASSERT_NE(port, nullptr);
  const auto report = Report(0x04, 64, 0x11);
  EXPECT_EQ(port->Write(report, 50ms).status, IoStatus::TimedOut);
  // The next write waits for the stuck one within its own time-out.
  EXPECT_EQ(port->Write(report, 20ms).status, IoStatus::TimedOut);
  EXPECT_FALSE(kernel.GuardExpired());
  kernel.Release();
  EXPECT_EQ(port->Write(report, 5s).status, IoStatus::Ok);
}

TEST(HidrawWrite, CancelAndCloseDoNotWaitBehindAStuckWrite) {
  StuckWriteKernel kernel;
  auto port = HidrawPort::OpenNode(kernel, "/dev/hidraw9", true);
  ASSERT_NE(port, nullptr);
  auto writing = std::async(std::launch::async, [&] { return port->Write(Report(0x04, 64, 0x22), 10s); });
  kernel.WaitUntilInside();
  port->Cancel();
  EXPECT_EQ(writing.get().status, IoStatus::Cancelled);
  port.reset();
  EXPECT_FALSE(kernel.GuardExpired()) << "closing the port waited for the kernel";
  kernel.Release();
}

}  // namespace
}  // namespace tavlin::hid
