// How long the host waits for a silent device on each link: 1000 ms over the cable, 5000 ms through the
// receiver, 500 ms through the receiver for light streaming, for the write and for each of the two reads;
// and a command that timed out leaves the connection usable for the next one.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "connection_fixture.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::Bytes;
using testing::ConnectScripted;

struct TimeoutCase {
  const char* name;
  CommandLink link;
  std::function<int(DeviceConnection&)> command;
  milliseconds limit;
};

void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }

const TimeoutCase kCases[] = {
    {"CableCommand", CommandLink::Cable, [](DeviceConnection& c) { return BeginConfig(c); }, 1000ms},
    {"CableLights", CommandLink::Cable, [](DeviceConnection& c) { return StreamLights(c, Bytes(10, 1)); },
     1000ms},
    {"ReceiverCommand", CommandLink::Receiver, [](DeviceConnection& c) { return BeginConfig(c); }, 5000ms},
    {"ReceiverLights", CommandLink::Receiver,
     [](DeviceConnection& c) { return StreamLights(c, Bytes(10, 1)); }, 500ms},
};

// The channel counts the time left from one deadline, so a wait may be asked for a little under the limit.
bool Within(milliseconds asked, milliseconds limit) { return asked <= limit && asked > limit - 50ms; }

class LinkTimeouts : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(LinkTimeouts, ASilentDeviceIsWaitedForAsLongAsItsLinkAllows) {
  const TimeoutCase& c = GetParam();
  DeviceConnection connection;
  testing::ScriptedPort* port = ConnectScripted(connection, c.link, {{}});
  port->SilenceAtOnce(true);
  c.command(connection);

  // Reports left from earlier exchanges are drained without waiting; then come the two waiting reads.
  std::vector<milliseconds> waits;
  for (const auto& asked : port->ReadTimeouts()) {
    ASSERT_TRUE(asked.has_value()) << "a command read without a deadline";
    if (*asked > 0ms) waits.push_back(*asked);
  }
  ASSERT_EQ(waits.size(), 2u) << "a silent device is waited for twice";
  for (milliseconds asked : waits) EXPECT_TRUE(Within(asked, c.limit)) << asked.count() << " ms";
  ASSERT_EQ(port->WriteTimeouts().size(), 1u);
  EXPECT_TRUE(Within(port->WriteTimeouts()[0], c.limit)) << port->WriteTimeouts()[0].count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(Protocol, LinkTimeouts, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LinkTimeouts, ACommandThatTimedOutLeavesTheConnectionUsable) {
  for (CommandLink link : {CommandLink::Cable, CommandLink::Receiver}) {
    DeviceConnection connection;
    testing::ScriptedPort* port = ConnectScripted(connection, link, {{}});
    port->SilenceAtOnce(true);
    EXPECT_EQ(BeginConfig(connection), kStatusNotExchanged) << testing::LinkName(link);
    EXPECT_FALSE(connection.busy());
    EXPECT_TRUE(connection.connected());

    port->SilenceAtOnce(false);
    const Bytes settings = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    EXPECT_EQ(WriteConfig(connection, settings, 0), kStatusSuccess) << testing::LinkName(link);
    EXPECT_EQ(port->Memory(0x06), settings) << testing::LinkName(link);
    port->SetMemory(0x05, settings);
    Bytes read(settings.size());
    EXPECT_EQ(ReadConfig(connection, read, 0), kStatusSuccess) << testing::LinkName(link);
    EXPECT_EQ(read, settings) << testing::LinkName(link);
  }
}

}  // namespace
}  // namespace tavlin::hid
