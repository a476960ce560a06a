// Which lock each command takes: the configuration commands the command lock, the per-key light transfers
// the light lock, the shooting-assist transfer none. A transfer goes on while another kind holds its own
// lock, and waits while its own lock is held.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>

#include "connection_fixture.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::ConnectScripted;

constexpr auto kGuard = 10s;          // a safety net against a hang; never reached when the code is right
constexpr auto kStillWaiting = 50ms;  // a command that waits for a held lock must still wait after this

enum class Held { kCommandLock, kLightLock };

struct LockCase {
  const char* name;
  CommandLink link;
  std::function<int(DeviceConnection&)> command;
  bool waitsForCommandLock;
  bool waitsForLightLock;
};

const LockCase kCases[] = {
    {"BeginConfig", CommandLink::Cable, [](DeviceConnection& c) { return BeginConfig(c); }, true, false},
    {"WriteConfig", CommandLink::Cable, [](DeviceConnection& c) { return WriteConfig(c, Bytes(100, 7), 64); },
     true, false},
    {"WriteKeyTable", CommandLink::Cable,
     [](DeviceConnection& c) { return WriteKeyTable(c, Bytes(512, 3), 0); }, true, false},
    {"WirelessOnline", CommandLink::Receiver,
     [](DeviceConnection& c) { return QueryWirelessOnline(c) ? kStatusSuccess : kStatusNotExchanged; }, true,
     false},
    {"WriteLightTable", CommandLink::Cable,
     [](DeviceConnection& c) { return WriteLightTable(c, Bytes(120, 9), 1, 512); }, false, true},
    {"StreamLights", CommandLink::Cable, [](DeviceConnection& c) { return StreamLights(c, Bytes(120, 5)); },
     false, true},
    {"WriteShootData", CommandLink::Cable,
     [](DeviceConnection& c) { return WriteShootData(c, Bytes(112, 4)); }, false, false},
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class CommandLocks : public ::testing::TestWithParam<std::tuple<LockCase, Held>> {};

TEST_P(CommandLocks, ACommandWaitsOnlyForItsOwnLock) {
  const auto& [c, held] = GetParam();
  DeviceConnection connection;
  std::deque<testing::Step> script;
  if (c.link == CommandLink::Receiver) script.push_back({testing::Answer(0xAA, 0, {0xFF})});  // it answers
  testing::ScriptedPort* port = ConnectScripted(connection, c.link, std::move(script));
  TicketLock& lock = held == Held::kCommandLock ? connection.commandLock() : connection.lightLock();
  const bool waits = held == Held::kCommandLock ? c.waitsForCommandLock : c.waitsForLightLock;

  std::unique_lock holding(lock);
  auto run = std::async(std::launch::async, [&] { return c.command(connection); });
  if (waits) {
    EXPECT_EQ(run.wait_for(kStillWaiting), std::future_status::timeout) << "went on while its lock was held";
    EXPECT_TRUE(port->Written().empty());
    holding.unlock();
  }
  ASSERT_EQ(run.wait_for(kGuard), std::future_status::ready) << "waited for a lock it does not take";
  EXPECT_EQ(run.get(), kStatusSuccess);
  EXPECT_FALSE(port->Written().empty());
}

INSTANTIATE_TEST_SUITE_P(Protocol, CommandLocks,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Held::kCommandLock, Held::kLightLock)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) == Held::kCommandLock ? "_CommandLockHeld"
                                                                                  : "_LightLockHeld");
                         });

}  // namespace
}  // namespace tavlin::hid
