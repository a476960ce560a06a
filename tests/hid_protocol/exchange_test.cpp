// One transaction against a device that answers from a script: the reply (or replies) to the request,
// each after its delay, decides the status code the command returns.

#include <gtest/gtest.h>

#include "connection_fixture.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::Bytes;
using testing::ConnectScripted;
using testing::Step;

constexpr uint8_t kBegin = 0x01;

struct ExchangeCase {
  const char* name;
  CommandLink link;
  std::deque<Step> script;
  int expected;
  bool failWrites = false;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class ExchangeTable : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTable, BeginConfigResult) {
  const ExchangeCase& c = GetParam();
  DeviceConnection connection;
  auto* port = ConnectScripted(connection, c.link, c.script);
  port->FailWrites(c.failWrites);

  EXPECT_EQ(BeginConfig(connection), c.expected);
  // Whatever the answer, the request went out once and was never repeated.
  EXPECT_EQ(port->Written().size(), c.failWrites ? 0u : 1u);
  EXPECT_FALSE(connection.busy());
}

const ExchangeCase kExchangeCases[] = {
    {"Answered", CommandLink::Cable, {{Answer(kBegin)}}, kStatusSuccess},
    {"AnsweredLateButInTime", CommandLink::Cable, {{Answer(kBegin, 0, {}, 300ms)}}, kStatusSuccess},
    {"ReceiverAnswered", CommandLink::Receiver, {{Answer(kBegin, 0, {}, 50ms)}}, kStatusSuccess},
    {"StatusFF", CommandLink::Cable, {{Answer(kBegin, 0xFF)}}, kStatusDeviceFailed},
    {"StatusFE", CommandLink::Receiver, {{Answer(kBegin, 0xFE)}}, kStatusDeviceRejected},
    {"OtherStatusBytesSucceed", CommandLink::Cable, {{Answer(kBegin, 0x80)}}, kStatusSuccess},
    {"StaleAnswerIsReadPast", CommandLink::Cable, {{Answer(0x05, 0xFF), Answer(kBegin)}}, kStatusSuccess},
    {"StaleAnswerThenError",
     CommandLink::Cable,
     {{Answer(0x05), Answer(kBegin, 0xFE, {}, 20ms)}},
     kStatusDeviceRejected},
    // Two answers to other commands are no answer; no third read.
    {"TwoMismatchingAnswers",
     CommandLink::Cable,
     {{Answer(0x05), Answer(0x07), Answer(kBegin, 0xFF)}},
     kStatusNotExchanged},
    {"ReceiverOutOfReach", CommandLink::Receiver, {{Answer(0xAA)}}, kStatusWirelessUnreachable},
    {"ReceiverOutOfReachAfterStaleAnswer",
     CommandLink::Receiver,
     {{Answer(0x05), Answer(0xAA, 0, {}, 10ms)}},
     kStatusWirelessUnreachable},
    // Over the cable 0xAA is just another command's answer.
    {"CableAnswerAAIsOnlyAMismatch",
     CommandLink::Cable,
     {{Answer(0xAA), Answer(kBegin, 0xFF)}},
     kStatusDeviceFailed},
    {"WriteFails", CommandLink::Cable, {}, kStatusWriteFailed, true},
    // The only case that waits out the real time-outs (two reads of 1000 ms).
    {"SilentCable", CommandLink::Cable, {{}}, kStatusNotExchanged},
};

INSTANTIATE_TEST_SUITE_P(Protocol, ExchangeTable, ::testing::ValuesIn(kExchangeCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Exchange, RequestIsCutOrZeroFilledToSixtyFourBytes) {
  DeviceConnection connection;
  auto* port =
      ConnectScripted(connection, CommandLink::Cable, {{Answer(0x1C, 0, {9, 8, 7})}, {Answer(0x1C)}});

  std::array<uint8_t, 64> response{};
  size_t bytesRead = 0;
  const std::vector<uint8_t> shortRequest = {0x04, 0x1C, 0x00, 0x1C};
  EXPECT_EQ(connection.Exchange(shortRequest, response, &bytesRead), kStatusSuccess);
  EXPECT_EQ(bytesRead, 64u);
  EXPECT_EQ(response[8], 9);
  EXPECT_EQ(response[10], 7);

  std::vector<uint8_t> longRequest(100, 0x33);
  longRequest[3] = 0x1C;
  EXPECT_EQ(connection.Exchange(longRequest, response), kStatusSuccess);

  const auto written = port->Written();
  ASSERT_EQ(written.size(), 2u);
  ASSERT_EQ(written[0].size(), 64u);
  EXPECT_EQ(written[0][3], 0x1C);
  for (size_t i = 4; i < 64; ++i) EXPECT_EQ(written[0][i], 0) << i;
  EXPECT_EQ(written[1], std::vector<uint8_t>(longRequest.begin(), longRequest.begin() + 64));
}

TEST(Exchange, TwoMismatchingAnswersLeaveTheLastInTheResponse) {
  DeviceConnection connection;
  ConnectScripted(connection, CommandLink::Cable, {{Answer(0x05, 0, {1}), Answer(0x07, 0, {2})}});
  CommandPacket request = CommandPacket::Request(CommandCode::BeginConfig);
  request.Seal();
  CommandPacket response;
  EXPECT_EQ(connection.Exchange(request.bytes, response.bytes), kStatusNotExchanged);
  EXPECT_EQ(response.command(), 0x07);
  EXPECT_EQ(response.payload()[0], 2);
}

// An answer that came after its time-out waits in the node's queue; the next read of the same area
// must return the device's bytes, not the stale ones.
TEST(Exchange, LateAnswerIsNotTakenForTheNextOne) {
  DeviceConnection connection;
  auto* port = ConnectScripted(connection, CommandLink::Cable);
  port->SetMemory(0x05, {1, 2, 3, 4});
  port->Inject(Answer(0x05, 0, {0xEE, 0xEE, 0xEE, 0xEE}).bytes);

  std::array<uint8_t, 4> data{};
  EXPECT_EQ(ReadConfig(connection, data, 0), kStatusSuccess);
  EXPECT_EQ(data, (std::array<uint8_t, 4>{1, 2, 3, 4}));
}

// The headset's command collection also carries its key reports (ID 0x01): they may arrive between a
// request and its answer and are no answer.
TEST(Exchange, KeyReportsDuringARequestAreNoAnswer) {
  Bytes key(kPacketSize, 0);
  key[0] = 0x01;
  key[1] = 0xE9;
  auto owned = std::make_unique<testing::ScriptedPort>(std::deque<Step>{
      {{key}, {key}, Answer(0x05, 0, {7, 8})},
      {Answer(0x05, 0, {9, 10})},
  });
  auto* port = owned.get();
  TopLevelCollection collection = testing::CommandCollection();
  collection.reportIds = {0x01, kCommandReportId};
  DeviceConnection connection;
  ASSERT_TRUE(connection.Connect(CommandLink::Cable, std::move(owned), collection, "/dev/hidraw5"));

  std::array<uint8_t, 2> first{};
  std::array<uint8_t, 2> second{};
  EXPECT_EQ(ReadConfig(connection, first, 0), kStatusSuccess);
  port->Inject(key);
  EXPECT_EQ(ReadConfig(connection, second, 2), kStatusSuccess);
  EXPECT_EQ(first, (std::array<uint8_t, 2>{7, 8}));
  EXPECT_EQ(second, (std::array<uint8_t, 2>{9, 10}));
}

TEST(Exchange, ConnectionKindAndDataSize) {
  DeviceConnection connection;
  EXPECT_FALSE(connection.connected());
  EXPECT_FALSE(connection.busy());
  EXPECT_EQ(connection.payloadSize(), 24);
  EXPECT_EQ(connection.dataSize(), 512);

  connection.SetConnectionKind(1);
  EXPECT_FALSE(connection.viaReceiver());
  EXPECT_EQ(connection.payloadSize(), 56);
  connection.SetConnectionKind(2);
  EXPECT_TRUE(connection.viaReceiver());
  EXPECT_EQ(connection.payloadSize(), 24);

  EXPECT_TRUE(connection.SetDataSize(0x1F8));
  EXPECT_FALSE(connection.SetDataSize(513));
  EXPECT_FALSE(connection.SetDataSize(70000));  // must not wrap into a small size
  EXPECT_EQ(connection.dataSize(), 0x1F8);
}

TEST(Exchange, ConnectWithoutAPortStaysDisconnected) {
  DeviceConnection connection;
  EXPECT_FALSE(connection.Connect(CommandLink::Cable, nullptr, testing::CommandCollection(), "x"));
  EXPECT_FALSE(connection.connected());
  EXPECT_EQ(BeginConfig(connection), kStatusNotExchanged);
}

}  // namespace
}  // namespace tavlin::hid
