// Another lighting program drives the pad through the lighting-control server: the pad's page says so
// with the program's name while it does, and stops saying so once the program has left.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QTest>

#include "pad_window.h"
#include "sdk_server/packet_reader.h"
#include "sdk_server/sdk_bytes.h"

namespace tavlin::devices {
namespace {

// Opens a TCP stream socket to the loopback address on `port` and returns its descriptor when the
// connection succeeds, or -1 when `connect` fails.
int ConnectTo(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

void Send(int fd, uint32_t id, const std::vector<uint8_t>& data) {
  const std::vector<uint8_t> packet = sdk::EncodePacket(0, id, data);
  // The whole packet must go out in one `send`; MSG_NOSIGNAL makes a closed peer return an error
  // instead of raising SIGPIPE.
  ASSERT_EQ(send(fd, packet.data(), packet.size(), MSG_NOSIGNAL), static_cast<ssize_t>(packet.size()));
}

TEST(LightingNotice, ThePageNamesTheProgramThatDrivesTheProductUntilItLeaves) {
  PadWindow w;
  CTessaroUSBDevicePage* page = w.Open();
  ASSERT_TRUE(page);
  sdk::ServerOptions options;
  // Port 0 lets the system pick a free port, which `SdkServerPort` then reports for the client to
  // connect to.
  options.port = 0;
  ASSERT_TRUE(w.List().SetSdkServer(options));
  const int fd = ConnectTo(w.List().SdkServerPort());
  ASSERT_GE(fd, 0);
  // The client name is sent with a terminating zero byte.
  Send(fd, sdk::kSetClientName, {'A', 'r', 't', 0});
  Send(fd, sdk::kSetCustomMode, {});
  const auto notice = [&] { return page->findChild<QLabel*>(QStringLiteral("lighting_controller_notice")); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice() && notice()->isVisibleTo(page); }, 10000));
  EXPECT_EQ(notice()->text(), QStringLiteral("Lighting controlled by Art"));
  // Closing the connection is how the program leaves, so the notice is expected to hide without
  // any further packet.
  close(fd);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !notice()->isVisibleTo(page); }, 10000));
  // Passing no options stops the server, after which the reported port is 0.
  ASSERT_TRUE(w.List().SetSdkServer(std::nullopt));
  EXPECT_EQ(w.List().SdkServerPort(), 0);
}

}  // namespace
}  // namespace tavlin::devices
