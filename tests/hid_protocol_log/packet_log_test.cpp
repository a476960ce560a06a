// The debug log with TAVLIN_DEBUG=1: transactions dump both packets, light streaming stays quiet and
// says when it gives way. The switch is read once per process, so it is set before any test runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "hid/debug_log.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "hid_protocol/connection_fixture.h"

namespace tavlin::hid {
namespace {

using testing::Answer;
using testing::ConnectScripted;

const bool kDebugSwitchedOn = [] { return setenv("TAVLIN_DEBUG", "1", 1) == 0; }();

constexpr const char* kZeros =
    "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
    "00 00 00 00  00 00 00 00";

TEST(PacketLog, TransactionDumpsRequestAndAnswer) {
  ASSERT_TRUE(kDebugSwitchedOn);
  ASSERT_TRUE(DebugLogEnabled());
  DeviceConnection connection;
  ConnectScripted(connection, CommandLink::Cable, {{Answer(0x01, 0x00, {0x12, 0x34})}});

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(BeginConfig(connection), kStatusSuccess);
  const std::string log = ::testing::internal::GetCapturedStderr();

  const std::string request =
      std::string("命令\n") +
      "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00\n" +
      kZeros + "\n";
  const std::string answer =
      std::string("返回\n") +
      "04 00 00 01   00 00 00 00   12 34 00 00   00 00 00 00  00 00 00 00  00 00 00 00  "
      "00 00 00 00  00 00 00 00\n" +
      kZeros + "\n";
  EXPECT_EQ(log, request + answer);
}

TEST(PacketLog, StreamingIsQuietAndLogsWhatItDrops) {
  DeviceConnection connection;
  testing::Reply held = Answer(0x01);
  held.held = true;
  auto* port = ConnectScripted(connection, CommandLink::Receiver, {{held}});
  auto config = std::async(std::launch::async, [&] { return BeginConfig(connection); });
  port->WaitForWrites(1);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(StreamLights(connection, std::vector<uint8_t>(30, 1)),
            kStatusSuccess);  // two packets, both dropped
  port->Release();
  EXPECT_EQ(config.get(), kStatusSuccess);
  EXPECT_EQ(StreamLights(connection, std::vector<uint8_t>(30, 1)), kStatusSuccess);  // sent, quietly
  const std::string log = ::testing::internal::GetCapturedStderr();

  // Only the transaction still running when capture began may print its answer.
  EXPECT_EQ(log.find("命令"), std::string::npos);
  const std::string dropped = "放弃灯光数据\n";
  size_t count = 0;
  for (size_t at = log.find(dropped); at != std::string::npos; at = log.find(dropped, at + 1)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(port->WrittenWithCode(0x12).size(), 2u);
}

}  // namespace
}  // namespace tavlin::hid
