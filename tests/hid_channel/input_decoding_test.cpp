// A channel on our event collection: what Open prepares, and the event code of a report read from it.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "hid/hid_channel.h"
#include "hid/product_descriptors.h"

namespace tavlin::hid {
namespace {

// Hands out the queued reports in order, then reports the node gone.
class ScriptedPort : public HidPort {
 public:
  explicit ScriptedPort(std::deque<std::vector<uint8_t>> reports) : reports_(std::move(reports)) {}
  IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds>) override {
    if (reports_.empty()) return {IoStatus::Gone, 0};
    const auto report = std::move(reports_.front());
    reports_.pop_front();
    const size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return {IoStatus::Ok, n};
  }
  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds) override {
    return {IoStatus::Ok, report.size()};
  }
  void Cancel() override {}

 private:
  std::deque<std::vector<uint8_t>> reports_;
};

TopLevelCollection ProductCollection(uint16_t product, size_t index) {
  auto descriptor = ParseReportDescriptor(ProductReportDescriptor(product));
  return descriptor ? descriptor->collections.at(index) : TopLevelCollection{};
}

TEST(ChannelInput, EventReportsDecodeToTheirEventCode) {
  HidChannel channel;
  // A command answer on the same node comes first; the event channel skips it.
  std::vector<uint8_t> command(64, 0);
  command[0] = kCommandReportId;
  channel.Open(std::make_unique<ScriptedPort>(std::deque<std::vector<uint8_t>>{
                   command, {kEventReportId, 0x01, 0x04}, {kEventReportId, 0x23, 0x11}}),
               ProductCollection(0x505C, 2), "/dev/hidraw0#vid_320f&pid_505c&mi_01&col03");
  ASSERT_EQ(channel.InputReportLength(), 3u);
  ASSERT_EQ(channel.InputReportBuffer().size(), 3u);
  ASSERT_EQ(channel.InputData().size(), 1u);
  EXPECT_EQ(channel.EventCode(), 0);

  const uint16_t expected[] = {0x401, 0x1123};
  for (uint16_t code : expected) {
    auto buffer = channel.InputReportBuffer();
    size_t n = 0;
    ASSERT_EQ(channel.Read(buffer.data(), buffer.size(), &n, kInfinite), 1);
    ASSERT_TRUE(channel.UnpackInputReport(buffer.data(), n));
    EXPECT_EQ(channel.EventCode(), code);
    EXPECT_TRUE(channel.InputData()[0].isDataSet);
  }
  EXPECT_FALSE(channel.UnpackInputReport(nullptr, 3));
}

TEST(ChannelInput, ReopeningPreparesTheNewCollection) {
  HidChannel channel;
  channel.Open(std::make_unique<ScriptedPort>(std::deque<std::vector<uint8_t>>{}),
               ProductCollection(0x505C, 2), "event");
  channel.Open(std::make_unique<ScriptedPort>(std::deque<std::vector<uint8_t>>{}),
               ProductCollection(0x505C, 3), "command");
  EXPECT_EQ(channel.InputReportLength(), 64u);
  ASSERT_EQ(channel.InputData().size(), 1u);  // 63 data bytes under one usage: a value array's first element
  EXPECT_FALSE(channel.InputData()[0].isButtonData);
}

}  // namespace
}  // namespace tavlin::hid
