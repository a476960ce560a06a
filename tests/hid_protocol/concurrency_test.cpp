// One connection used from two threads: light streaming gives way to a transaction in progress instead
// of waiting for it, a configuration transfer and a light stream share the connection without mixing up
// their answers, and disconnecting releases a thread blocked on the device.

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <thread>

#include "connection_fixture.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::hid {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::Bytes;
using testing::ConnectScripted;
using testing::Reply;
using testing::ScriptedPort;

constexpr auto kGuard = 10s;  // only a safety net against a hang; never reached when the code is right

Reply Held(Reply reply) {
  reply.held = true;
  return reply;
}

TEST(Concurrency, StreamLightsSkipsPacketsWhileATransactionRuns) {
  DeviceConnection connection;
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Receiver, {{Held(Answer(0x01))}});

  // The device holds its answer to BeginConfig, so that transaction stays in progress.
  auto config = std::async(std::launch::async, [&] { return BeginConfig(connection); });
  port->WaitForWrites(1);
  EXPECT_TRUE(connection.busy());

  auto stream = std::async(std::launch::async, [&] { return StreamLights(connection, Bytes(48, 0x11)); });
  ASSERT_EQ(stream.wait_for(kGuard), std::future_status::ready)
      << "light streaming waited for the transaction";
  EXPECT_EQ(stream.get(), kStatusSuccess);  // skipped packets count as sent
  EXPECT_TRUE(port->WrittenWithCode(0x12).empty());

  port->Release();
  ASSERT_EQ(config.wait_for(kGuard), std::future_status::ready);
  EXPECT_EQ(config.get(), kStatusSuccess);
  EXPECT_FALSE(connection.busy());

  // With nothing else in progress the colours go out: two packets of 24.
  EXPECT_EQ(StreamLights(connection, Bytes(48, 0x22)), kStatusSuccess);
  EXPECT_EQ(port->WrittenWithCode(0x12).size(), 2u);
  EXPECT_EQ(port->Memory(0x12), Bytes(48, 0x22));
}

// Run under ThreadSanitizer as well: the light lock and the command lock are different, so both threads
// are inside the connection at once, and only the transaction lock keeps each answer with its request.
// The light thread alternates streaming (which gives way while busy) with light table writes (which
// queue for the transaction lock).
TEST(Concurrency, LightTransfersAndKeyTableWritesShareTheConnection) {
  DeviceConnection connection;
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Cable);
  port->SetModelDelay(100us);  // long enough that both threads are surely running during the transfers
  constexpr int kKeyTableWrites = 20;
  constexpr int kLightRounds = 100;

  Bytes table(512);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 13);
  const Bytes lights(126 * 3, 0x5A);

  std::latch start(2);
  std::atomic<bool> configDone{false};
  auto config = std::async(std::launch::async, [&] {
    start.arrive_and_wait();
    int failures = 0;
    for (int i = 0; i < kKeyTableWrites; ++i) {
      if (BeginConfig(connection) != kStatusSuccess) ++failures;
      if (WriteKeyTable(connection, table, 0) != kStatusSuccess) ++failures;
    }
    configDone = true;
    return failures;
  });
  start.arrive_and_wait();
  // Runs for as long as the configuration does (its time-outs bound that), and at least kLightRounds times.
  int lightFailures = 0;
  int lightTables = 0;
  for (int i = 0; i < kLightRounds || !configDone; ++i) {
    if (StreamLights(connection, Bytes(72, static_cast<uint8_t>(i))) != kStatusSuccess) ++lightFailures;
    if (WriteLightTable(connection, lights, 1, 512) != kStatusSuccess) ++lightFailures;
    ++lightTables;
  }
  ASSERT_EQ(config.wait_for(kGuard), std::future_status::ready);
  EXPECT_EQ(config.get(), 0);
  EXPECT_EQ(lightFailures, 0);
  EXPECT_FALSE(connection.busy());

  // Every packet of both transfers reached the device and was answered as its own.
  EXPECT_EQ(port->WrittenWithCode(0x09).size(), static_cast<size_t>(kKeyTableWrites * 10));
  EXPECT_EQ(port->WrittenWithCode(0x0B).size(), static_cast<size_t>(lightTables * 7));
  EXPECT_EQ(port->Memory(0x09), table);
  const Bytes lightMemory = port->Memory(0x0B);
  EXPECT_EQ(Bytes(lightMemory.begin() + 512, lightMemory.end()), lights);
}

TEST(Concurrency, DisconnectReleasesAThreadWaitingForTheDevice) {
  DeviceConnection connection;
  // Silent device through the receiver: left alone, the transaction would wait 2 x 5000 ms.
  ScriptedPort* port = ConnectScripted(connection, CommandLink::Receiver, {{}});
  auto config = std::async(std::launch::async, [&] { return BeginConfig(connection); });
  port->WaitForWrites(1);

  connection.Disconnect();
  ASSERT_EQ(config.wait_for(2s), std::future_status::ready);
  EXPECT_EQ(config.get(), kStatusNotExchanged);
  EXPECT_FALSE(connection.connected());
  EXPECT_FALSE(connection.busy());
  EXPECT_FALSE(connection.receiverChannel().IsOpen());
}

TEST(Concurrency, SwitchingToTheCableWaitsForTheTransactionInProgress) {
  DeviceConnection connection;
  ScriptedPort* receiver = ConnectScripted(connection, CommandLink::Receiver, {{Held(Answer(0x01))}});
  auto config = std::async(std::launch::async, [&] { return BeginConfig(connection); });
  receiver->WaitForWrites(1);

  auto cablePort = std::make_unique<ScriptedPort>();
  ScriptedPort* cable = cablePort.get();
  auto connect = std::async(std::launch::async, [&] {
    return connection.Connect(CommandLink::Cable, std::move(cablePort), testing::CommandCollection(),
                              "cable");
  });
  // The switch cannot finish while the receiver transaction holds the connection.
  EXPECT_EQ(connect.wait_for(50ms), std::future_status::timeout);
  receiver->Release();
  ASSERT_EQ(connect.wait_for(kGuard), std::future_status::ready);
  EXPECT_TRUE(connect.get());
  EXPECT_EQ(config.get(), kStatusSuccess);

  connection.SetConnectionKind(1);
  EXPECT_FALSE(connection.viaReceiver());
  EXPECT_EQ(BeginConfig(connection), kStatusSuccess);
  EXPECT_EQ(cable->Written().size(), 1u);
  EXPECT_EQ(receiver->Written().size(), 1u);
}

}  // namespace
}  // namespace tavlin::hid
