// A configuration session with the simulated mouse over its cable and through its receiver: which
// commands reach the mouse, how often it is asked whether it answers, and what the session reports.
#include "devices/config_session.h"

#include <gtest/gtest.h>

#include <vector>

#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Fault;
using sim::FaultKind;
using Gate = ConfigSession::Gate;

constexpr uint8_t kBegin = 0x01;
constexpr uint8_t kEnd = 0x02;
constexpr uint8_t kWrite = 0x06;
// Command codes as they appear in byte 3 of the mouse's packet log: opening, writing, closing, and
// the wireless question.
constexpr uint8_t kOnline = 0xAA;

struct Counts {
  uint64_t begin, write, end;
  bool operator==(const Counts&) const = default;
};

struct SessionCase {
  const char* name;
  Connection via;
  Gate gate;
  std::vector<Fault> faults;
  bool offline;
  int status;
  Counts reached;             // commands the mouse itself answered
  uint64_t questions;         // QueryWirelessOnline asked (through the receiver)
  std::vector<uint8_t> kept;  // what the mouse keeps at the written offset
};

std::ostream& operator<<(std::ostream& out, const SessionCase& c) { return out << c.name; }

class ConfigSessionTest : public ::testing::TestWithParam<SessionCase> {};

// The whole session runs in the fixed order Open, Run, Close. Only Close's value is checked as the
// status; the counts and memory show how far the commands got.
TEST_P(ConfigSessionTest, ReportsWhatReachedTheMouse) {
  const SessionCase& c = GetParam();
  sim::SimBackend backend(OnBothLinks(sim::Product::Mouse));
  sim::SimDevice& mouse = backend.Device(sim::Product::Mouse);
  hid::DeviceConnection connection;
  ASSERT_TRUE(sim::ConnectCommands(backend, sim::Product::Mouse, c.via, connection));
  // Being online is set after the connection is made, so the connect step itself is never affected
  // by an offline case.
  mouse.SetOnline(!c.offline);
  for (const Fault& fault : c.faults) mouse.InjectFault(fault);
  // 30 bytes: two packets through the receiver, one over the cable.
  const std::vector<uint8_t> data(30, 0x5A);

  ConfigSession session(connection, c.gate);
  session.Open();
  // The write goes to configuration offset 200, the same place the memory check reads 30 bytes
  // from.
  session.Run([&] { return hid::WriteConfig(connection, data, 200); });
  EXPECT_EQ(session.Close(), c.status);

  EXPECT_EQ((Counts{mouse.CommandCount(kBegin), mouse.CommandCount(kWrite), mouse.CommandCount(kEnd)}),
            c.reached);
  uint64_t questions = 0;
  for (const sim::LoggedReport& report : mouse.PacketLog())
    if (report.direction == sim::Direction::HostToDevice && report.bytes[3] == kOnline) ++questions;
  EXPECT_EQ(questions, c.questions);
  EXPECT_EQ(mouse.ReadMemory(sim::Region::Config, 200, 30), c.kept);
}

const std::vector<uint8_t> kAll(30, 0x5A);
const std::vector<uint8_t> kNone(30, 0);
// A receiver packet carries 24 bytes, so when only the first packet arrives, 24 bytes are written
// and the last 6 stay zero.
std::vector<uint8_t> FirstPacketOnly() {
  std::vector<uint8_t> kept(30, 0);
  std::fill(kept.begin(), kept.begin() + 24, 0x5A);
  return kept;
}

// Through the receiver, EveryCommand asks three times, before opening, writing and closing, not
// once per packet, while FirstCommand asks once. An offline mouse is asked once and gets nothing.
// Leaving reach during the write keeps the first packet, and leaving before closing keeps all 30
// bytes without a close. A rejected write is still closed, while a silent mouse is not. A failed
// close fails the session even with the data kept, and a failed open sends nothing else.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigSessionTest,
    ::testing::Values(
        SessionCase{"Cable", Connection::Cable, Gate::EveryCommand, {}, false, 1, {1, 1, 1}, 0, kAll},
        SessionCase{"ReceiverAsksBeforeEveryCommand",
                    Connection::Receiver,
                    Gate::EveryCommand,
                    {},
                    false,
                    1,
                    {1, 2, 1},
                    3,
                    kAll},
        SessionCase{"ReceiverAsksOnceForReads",
                    Connection::Receiver,
                    Gate::FirstCommand,
                    {},
                    false,
                    1,
                    {1, 2, 1},
                    1,
                    kAll},
        SessionCase{"OutOfReachFromTheStart",
                    Connection::Receiver,
                    Gate::EveryCommand,
                    {},
                    true,
                    0,
                    {0, 0, 0},
                    1,
                    kNone},
        SessionCase{"LeavesReachInTheMiddleOfTheWrite",
                    Connection::Receiver,
                    Gate::EveryCommand,
                    {Fault{FaultKind::GoOutOfReach, kWrite, 1, 1, {}}},
                    false,
                    kStatusWirelessUnreachable,
                    {1, 1, 0},
                    2,
                    FirstPacketOnly()},
        SessionCase{"LeavesReachBeforeTheClosing",
                    Connection::Receiver,
                    Gate::EveryCommand,
                    {Fault{FaultKind::GoOutOfReach, kOnline, 2, 1, {}}},
                    false,
                    kStatusWirelessUnreachable,
                    {1, 2, 0},
                    3,
                    kAll},
        SessionCase{"RejectedWriteStillClosesTheSession",
                    Connection::Cable,
                    Gate::EveryCommand,
                    {Fault{FaultKind::StatusRejected, kWrite, 0, 1, {}}},
                    false,
                    kStatusDeviceRejected,
                    {1, 1, 1},
                    0,
                    kAll},
        SessionCase{"SilentMouseIsNotAskedToClose",
                    Connection::Cable,
                    Gate::EveryCommand,
                    {Fault{FaultKind::NoAnswer, kWrite, 0, 1, {}}},
                    false,
                    kStatusNotExchanged,
                    {1, 0, 0},
                    0,
                    kNone},
        SessionCase{"FailedClosingIsAFailure",
                    Connection::Cable,
                    Gate::EveryCommand,
                    {Fault{FaultKind::StatusError, kEnd, 0, 1, {}}},
                    false,
                    kStatusDeviceFailed,
                    {1, 1, 1},
                    0,
                    kAll},
        SessionCase{"FailedOpeningSendsNothingElse",
                    Connection::Cable,
                    Gate::EveryCommand,
                    {Fault{FaultKind::StatusError, kBegin, 0, 1, {}}},
                    false,
                    kStatusDeviceFailed,
                    {1, 0, 0},
                    0,
                    kNone}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ConfigSession, NothingIsSentWithoutAConnection) {
  hid::DeviceConnection connection;
  ConfigSession session(connection, Gate::EveryCommand);
  // Without a connection Open fails, Run never calls its function, and Close reports that nothing
  // was exchanged.
  EXPECT_FALSE(session.Open());
  bool ran = false;
  EXPECT_FALSE(session.Run([&] {
    ran = true;
    return 1;
  }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(session.Close(), kStatusNotExchanged);
}

}  // namespace
}  // namespace tavlin::devices::testing
