/*
 * Exercises HidChannel over QueuePort, an in-memory port: Push queues reports and wakes a waiting
 * Read, Write records each report in `written`, and Cancel wakes any waiting Read and turns later
 * reads and writes into Cancelled. The fixture opens the channel on a collection whose only report
 * ID is 0x04. The tests check that reports with another first byte are skipped, that foreign
 * reports alone end in a time-out, that Close from another thread ends an infinite read, and that
 * a closed channel refuses writes.
 */
#include "hid/hid_channel.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;

// A port fed by the test: reports queued with Push are read in order.
class QueuePort : public HidPort {
 public:
  void Push(std::vector<uint8_t> report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
    ready_.notify_all();
  }
  IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) override {
    std::unique_lock lock(mutex_);
    // One predicate for both cases lets a Cancel wake a reader even when no report is queued, and
    // it guards both waits against spurious wake-ups.
    auto ready = [&] { return cancelled_ || !reports_.empty(); };
    if (timeout) {
      if (!ready_.wait_for(lock, *timeout, ready)) return {IoStatus::TimedOut, 0};
    } else {
      ready_.wait(lock, ready);
    }
    // Cancel is checked before the queue, so reports still queued are never handed out after a
    // Cancel.
    if (cancelled_) return {IoStatus::Cancelled, 0};
    auto report = std::move(reports_.front());
    reports_.pop_front();
    // A longer report is cut to the buffer: a 65-byte report read into 64 bytes copies 64 and
    // returns 64.
    size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return {IoStatus::Ok, n};
  }
  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds) override {
    std::lock_guard lock(mutex_);
    if (cancelled_) return {IoStatus::Cancelled, 0};
    written.emplace_back(report.begin(), report.end());
    return {IoStatus::Ok, report.size()};
  }
  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    ready_.notify_all();
  }
  std::vector<std::vector<uint8_t>> written;

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::vector<uint8_t>> reports_;
  bool cancelled_ = false;
};

TopLevelCollection VendorCollection() {
  TopLevelCollection c;
  c.number = 4;
  c.usagePage = 0xFF1C;
  c.usage = 0x92;
  // Reports are told apart by their first byte: 0x04 belongs to this collection, and anything
  // else, such as 0x03, is a foreign report.
  c.reportIds = {0x04};
  c.inputReportLength = 65;
  c.outputReportLength = 65;
  return c;
}

struct ChannelFixture : ::testing::Test {
  void SetUp() override {
    auto owned = std::make_unique<QueuePort>();
    // The channel owns the port after Open; the raw pointer lets a test push reports and inspect
    // writes.
    port = owned.get();
    channel.Open(std::move(owned), VendorCollection(), "/dev/hidraw0#vid_320f&pid_505c&mi_01&col04");
  }
  QueuePort* port = nullptr;
  HidChannel channel;
};

TEST_F(ChannelFixture, SkipsReportsOfOtherCollections) {
  port->Push({0x03, 0x01, 0x04});
  port->Push({0x04, 0xAA, 0xBB});
  uint8_t buffer[64] = {};
  size_t n = 0;
  ASSERT_EQ(channel.Read(buffer, sizeof buffer, &n, 100), 1);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(buffer[0], 0x04);
  EXPECT_EQ(buffer[1], 0xAA);
}

TEST_F(ChannelFixture, OnlyForeignReportsTimeOut) {
  port->Push({0x03, 0x01});
  uint8_t buffer[64] = {};
  // Starts at a non-zero value so the test shows that a time-out resets the count to 0.
  size_t n = 7;
  EXPECT_EQ(channel.Read(buffer, sizeof buffer, &n, 20), 0);
  EXPECT_EQ(n, 0u);
}

TEST_F(ChannelFixture, CloseWakesAnInfiniteRead) {
  auto reader = std::async(std::launch::async, [&] {
    uint8_t buffer[64] = {};
    size_t n = 0;
    return channel.Read(buffer, sizeof buffer, &n, kInfinite);
  });
  // The read blocks until Close; it must not end by itself.
  EXPECT_EQ(reader.wait_for(20ms), std::future_status::timeout);
  channel.Close();
  ASSERT_EQ(reader.wait_for(2s), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0);
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(ChannelFixture, WritesReachThePortAndClosedChannelsRefuse) {
  const uint8_t report[] = {0x04, 0x01, 0x00, 0x01};
  size_t written = 0;
  EXPECT_EQ(channel.Write(report, sizeof report, &written, 100), 1);
  EXPECT_EQ(written, sizeof report);
  ASSERT_EQ(port->written.size(), 1u);
  EXPECT_EQ(port->written[0][3], 0x01);
  channel.Close();
  EXPECT_EQ(channel.Write(report, sizeof report, &written, 100), 0);
  EXPECT_EQ(written, 0u);
}

}  // namespace
}  // namespace tavlin::hid
