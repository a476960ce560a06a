/*
 * Runs the lighting-control server's network loop on a thread of its own: Start opens a
 * non-blocking listener and an eventfd and starts the thread, Wake records a stop or list-changed
 * request under the loop's mutex and signals the eventfd, and Stop joins the thread. Each pass
 * reads what arrived, releases lights of clients silent too long, flushes answers, then accepts.
 * Every closed client releases its lights first.
 */
#include "sdk_server/sdk_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <optional>
#include <utility>
#include <vector>

#include "sdk_server/client_session.h"

namespace tavlin::sdk {
namespace {

using Clock = ClientSession::Clock;

// The server thread's name (top, /proc/PID/task/*/comm).
constexpr const char* kThreadName = "tavlin-sdk";

// One read takes at most this much, so one busy client does not starve the others.
constexpr std::size_t kReadChunk = 16 * 1024;

struct Client {
  int fd = -1;
  ClientSession session;
};

}  // namespace

// Sockets and sessions are touched only on the server thread; other threads reach the loop only
// through the mutex-guarded flags and clientCount.
struct Server::Loop {
  Loop(ServerHost& serverHost, const ServerOptions& serverOptions, int listening, int wake)
      : host(serverHost), options(serverOptions), listenFd(listening), wakeFd(wake) {}

  void Run();
  void Accept();
  // False when the client is to be closed.
  bool ReadFrom(Client& client);
  bool Flush(Client& client);
  void Close(std::list<Client>::iterator client);
  int PollTimeout(Clock::time_point now) const;
  void ReleaseSilent(Clock::time_point now);

  ServerHost& host;
  const ServerOptions& options;
  int listenFd;
  int wakeFd;
  std::list<Client> clients;
  uint32_t nextId = 1;

  std::mutex mutex;  // guards the two requests below
  bool stop = false;
  bool listChanged = false;
  std::atomic<std::size_t> clientCount{0};
};

void Server::Loop::Run() {
  pthread_setname_np(pthread_self(), kThreadName);
  std::vector<pollfd> fds;
  std::vector<std::list<Client>::iterator> polled;
  for (;;) {
    fds.clear();
    polled.clear();
    // Entries 0 and 1 are the eventfd and the listener, so client polled[i] sits at fds[i + 2].
    fds.push_back({wakeFd, POLLIN, 0});
    fds.push_back({listenFd, POLLIN, 0});
    for (auto it = clients.begin(); it != clients.end(); ++it) {
      // Write readiness is asked for only while answers wait, so idle clients do not wake poll at
      // once.
      const short events = static_cast<short>(POLLIN | (it->session.outbox().empty() ? 0 : POLLOUT));
      fds.push_back({it->fd, events, 0});
      polled.push_back(it);
    }
    const int ready = poll(fds.data(), fds.size(), PollTimeout(Clock::now()));
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      // Reading the eventfd resets its counter, so several wakes before this pass are handled
      // once.
      [[maybe_unused]] const ssize_t got = read(wakeFd, &count, sizeof count);
      bool changed = false;
      {
        std::lock_guard lock(mutex);
        if (stop) break;
        changed = std::exchange(listChanged, false);
      }
      if (changed)
        for (Client& client : clients) client.session.DeviceListUpdated();
    }
    for (std::size_t i = 0; i < polled.size(); ++i)
      if ((fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) && !ReadFrom(*polled[i])) Close(polled[i]);
    ReleaseSilent(Clock::now());
    for (auto it = clients.begin(); it != clients.end();) {
      const auto current = it++;
      if (!Flush(*current)) Close(current);
    }
    if (fds[1].revents & POLLIN) Accept();
  }
  while (!clients.empty()) Close(clients.begin());
}

int Server::Loop::PollTimeout(Clock::time_point now) const {
  std::optional<Clock::time_point> due;
  for (const Client& client : clients)
    if (const auto since = client.session.drivingSince())
      due = due ? std::min(*due, *since + options.silence) : *since + options.silence;
  if (!due) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
  // Rounded up so poll does not wake just before the time is due; capped at a minute.
  return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

void Server::Loop::ReleaseSilent(Clock::time_point now) {
  for (Client& client : clients) {
    const auto since = client.session.drivingSince();
    if (since && now - *since >= options.silence) client.session.ReleaseLights();
  }
}

void Server::Loop::Accept() {
  for (;;) {
    // Accepts until the non-blocking listener has no more, draining the backlog in one pass.
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // A connection over the limit is accepted and closed at once rather than left waiting.
    if (clients.size() >= options.maxClients) {
      close(fd);
      continue;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    clients.push_back(Client{fd, ClientSession(nextId++, host)});
    clientCount.store(clients.size());
  }
}

bool Server::Loop::ReadFrom(Client& client) {
  uint8_t buffer[kReadChunk];
  const ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
  // Zero bytes means the peer closed; a would-block or interrupted read keeps the client, any
  // other error closes it.
  if (got == 0) return false;
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  return client.session.Receive(std::span<const uint8_t>(buffer, static_cast<std::size_t>(got)),
                                Clock::now());
}

bool Server::Loop::Flush(Client& client) {
  std::vector<uint8_t>& outbox = client.session.outbox();
  while (!outbox.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t sent = send(client.fd, outbox.data(), outbox.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    outbox.erase(outbox.begin(), outbox.begin() + sent);
  }
  // More than kMaxPendingOutput left unsent drops the client.
  return outbox.size() <= kMaxPendingOutput;
}

void Server::Loop::Close(std::list<Client>::iterator client) {
  client->session.ReleaseLights();
  close(client->fd);
  clients.erase(client);
  clientCount.store(clients.size());
}

Server::Server(ServerHost& host, ServerOptions options) : host_(host), options_(std::move(options)) {}

Server::~Server() { Stop(); }

bool Server::Start(std::string* error) {
  // Calling Start while the thread runs changes nothing and reports success.
  if (thread_.joinable()) return true;
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    if (listenFd_ >= 0) close(listenFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
    return false;
  };
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options_.port);
  // Only a dotted IPv4 address is accepted; errno is set so the message carries a reason.
  if (inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1) {
    errno = EINVAL;
    return fail("not an IPv4 address");
  }
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return fail("socket");
  const int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail("bind");
  if (listen(listenFd_, 16) != 0) return fail("listen");
  socklen_t length = sizeof address;
  // Reads back the port actually bound, which differs from the option when that is 0.
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return fail("eventfd");
  loop_ = std::make_unique<Loop>(host_, options_, listenFd_, wakeFd_);
  thread_ = std::thread([this] { loop_->Run(); });
  return true;
}

void Server::Wake(bool stop, bool listChanged) {
  if (!loop_) return;
  {
    std::lock_guard lock(loop_->mutex);
    // Requests are ORed in, so one made before the loop reads the last is not lost.
    loop_->stop = loop_->stop || stop;
    loop_->listChanged = loop_->listChanged || listChanged;
  }
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = write(wakeFd_, &one, sizeof one);
}

void Server::Stop() {
  if (!thread_.joinable()) return;
  Wake(true, false);
  thread_.join();
  // Closed only after the join, since the loop uses them until it ends.
  close(listenFd_);
  close(wakeFd_);
  listenFd_ = wakeFd_ = -1;
  loop_.reset();
}

void Server::DeviceListUpdated() { Wake(false, true); }

std::size_t Server::ClientCount() const { return loop_ ? loop_->clientCount.load() : 0; }

}  // namespace tavlin::sdk
