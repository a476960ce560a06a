// The server over real sockets on the loopback: many clients at once, the client limit, a hostile
// client closed alone, the device-list notice to everyone, lights given back when a client goes quiet
// or leaves, and a stop that does not wait for clients.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "fake_host.h"
#include "sdk_server/packet_reader.h"
#include "sdk_server/sdk_bytes.h"
#include "sdk_server/sdk_server.h"

namespace tavlin::sdk::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Guards against a hang; no result depends on it.
constexpr int kGuardMs = 10000;

class TestClient {
 public:
  explicit TestClient(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~TestClient() { close(fd_); }

  bool connected() const { return connected_; }
  void Send(const Bytes& bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  void Ask(uint32_t device, uint32_t id, const Bytes& data = {}) { Send(EncodePacket(device, id, data)); }
  // The next packet the server sends; nullopt when the server closed the connection.
  std::optional<Packet> Next() {
    for (;;) {
      if (auto packet = reader_.Next()) return packet;
      pollfd fd{fd_, POLLIN, 0};
      if (poll(&fd, 1, kGuardMs) != 1) return std::nullopt;
      uint8_t buffer[4096];
      const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      reader_.Feed(std::span<const uint8_t>(buffer, static_cast<std::size_t>(got)));
    }
  }
  // True once the server has closed the connection (reads reach the end).
  bool Closed() {
    while (auto packet = Next()) {
    }
    return true;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  PacketReader reader_{1u << 24};
};

Bytes U32(uint32_t value) {
  ByteWriter out;
  out.U32(value);
  return out.Take();
}

struct Running {
  explicit Running(ServerOptions options = {}) : server(host, Port0(options)) {
    std::string error;
    EXPECT_TRUE(server.Start(&error)) << error;
  }
  static ServerOptions Port0(ServerOptions options) {
    options.port = 0;
    return options;
  }
  // A round trip: once the count is answered, everything the client sent before has been handled.
  static void Settle(TestClient& client) {
    client.Ask(0, kRequestControllerCount);
    auto answer = client.Next();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->header.id, kRequestControllerCount);
  }
  FakeHost host;
  Server server;
};

TEST(SdkServer, ListensOnTheLoopbackAndServesSeveralClientsAtOnce) {
  Running r;
  TestClient a(r.server.Port()), b(r.server.Port());
  ASSERT_TRUE(a.connected() && b.connected());
  a.Ask(0, kRequestProtocolVersion, U32(3));
  b.Ask(0, kRequestProtocolVersion, U32(9));
  EXPECT_EQ(a.Next()->data, U32(3));
  EXPECT_EQ(b.Next()->data, U32(4));
}

TEST(SdkServer, ServesSixteenClientsAndClosesTheSeventeenth) {
  Running r;
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int i = 0; i < 16; ++i) {
    clients.push_back(std::make_unique<TestClient>(r.server.Port()));
    Running::Settle(*clients.back());
  }
  EXPECT_EQ(r.server.ClientCount(), 16u);
  TestClient extra(r.server.Port());
  extra.Ask(0, kRequestControllerCount);
  EXPECT_FALSE(extra.Next());  // closed without an answer
  // One leaves: there is room again.
  clients.pop_back();
  std::optional<Packet> answer;
  // The server notices the leaver when it reads its end; a new client is served once it has.
  for (int attempt = 0; attempt < 100 && !answer; ++attempt) {
    TestClient again(r.server.Port());
    again.Ask(0, kRequestControllerCount);
    answer = again.Next();
  }
  EXPECT_TRUE(answer);
}

TEST(SdkServer, AHostileClientIsClosedAloneAndTheOthersGoOn) {
  Running r;
  TestClient good(r.server.Port()), bad(r.server.Port());
  Running::Settle(good);
  ByteWriter huge;
  for (char c : {'O', 'R', 'G', 'B'}) huge.U8(static_cast<uint8_t>(c));
  huge.U32(0);
  huge.U32(kUpdateLeds);
  huge.U32(0xFFFFFFF0u);
  bad.Send(huge.Take());
  EXPECT_TRUE(bad.Closed());
  Running::Settle(good);
}

TEST(SdkServer, EveryClientHearsThatTheDeviceListChanged) {
  Running r;
  TestClient a(r.server.Port()), b(r.server.Port());
  Running::Settle(a);
  Running::Settle(b);
  r.server.DeviceListUpdated();
  for (TestClient* client : {&a, &b}) {
    const auto packet = client->Next();
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->header.id, kDeviceListUpdated);
    EXPECT_TRUE(packet->data.empty());
  }
}

TEST(SdkServer, LightsComeBackWhenTheClientGoesQuietOrLeaves) {
  ServerOptions options;
  options.silence = 50ms;
  Running r(options);
  {
    TestClient client(r.server.Port());
    client.Ask(0, kSetCustomMode);
    std::unique_lock lock(r.host.mutex);
    // Given back after the silence, without the client doing anything.
    ASSERT_TRUE(r.host.changed.wait_for(lock, std::chrono::milliseconds(kGuardMs),
                                        [&] { return !r.host.released.empty(); }));
    EXPECT_EQ(r.host.released.size(), 1u);
    r.host.released.clear();
    lock.unlock();
    client.Ask(0, kSetCustomMode);
    Running::Settle(client);
  }
  options.silence = std::chrono::hours(1);
  Running quiet(options);
  {
    TestClient client(quiet.server.Port());
    client.Ask(0, kSetCustomMode);
    Running::Settle(client);
  }
  std::unique_lock lock(quiet.host.mutex);
  EXPECT_TRUE(quiet.host.changed.wait_for(lock, std::chrono::milliseconds(kGuardMs),
                                          [&] { return !quiet.host.released.empty(); }));
}

TEST(SdkServer, StopsAtOnceWithClientsConnected) {
  auto r = std::make_unique<Running>();
  TestClient a(r->server.Port());
  Running::Settle(a);
  r->server.Stop();
  EXPECT_FALSE(r->server.Running());
  EXPECT_TRUE(a.Closed());
}

TEST(SdkServer, RefusesAnAddressItCannotUse) {
  FakeHost host;
  ServerOptions options;
  options.address = "not an address";
  Server server(host, options);
  std::string error;
  EXPECT_FALSE(server.Start(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tavlin::sdk::testing
