// The lighting-control server: other lighting programs connect over TCP and see our products as their
// controllers (see sdk_protocol.h). It runs on a thread of its own that blocks in poll() on the listening
// socket, the clients' sockets and an eventfd; sockets never block, a client that sends a malformed or
// oversized packet or does not read its answers is closed alone, and at most kMaxClients are served.
//
// A client that drives lights and then sends nothing for `silence` gives them back; so does one that
// leaves.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sdk_server/server_host.h"

namespace tavlin::sdk {

struct ServerOptions {
  std::string address = "127.0.0.1";
  uint16_t port = kDefaultPort;  // 0: any free port (tests)
  std::size_t maxClients = kMaxClients;
  std::chrono::milliseconds silence{3000};
};

class Server {
 public:
  Server(ServerHost& host, ServerOptions options = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and starts the thread. False, with the reason in `error`, when the address cannot be used.
  bool Start(std::string* error = nullptr);
  // Closes every client and ends the thread; it is woken at once, so this returns without delay.
  void Stop();
  bool Running() const { return thread_.joinable(); }
  // The port listened on (the chosen one when 0 was asked).
  uint16_t Port() const { return port_; }

  // Any thread: every client is told that the controllers changed.
  void DeviceListUpdated();
  // Clients served now (for tests and the settings page).
  std::size_t ClientCount() const;

 private:
  struct Loop;

  void Wake(bool stop, bool listChanged);

  ServerHost& host_;
  ServerOptions options_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  uint16_t port_ = 0;
  std::unique_ptr<Loop> loop_;
  std::thread thread_;
};

}  // namespace tavlin::sdk
