#include "input/input_reader.h"

#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "hid/thread_name.h"

namespace tavlin::input {
namespace {

constexpr uint64_t kMsPerSecond = 1000;

bool AnyKeyHeld(const libevdev* device) {
  for (unsigned int code = 0; code <= KEY_MAX; ++code)
    if (libevdev_get_event_value(device, EV_KEY, code) != 0) return true;
  return false;
}
constexpr uint64_t kUsPerMs = 1000;

uint64_t Milliseconds(const ::input_event& event) {
  return static_cast<uint64_t>(event.input_event_sec) * kMsPerSecond +
         static_cast<uint64_t>(event.input_event_usec) / kUsPerMs;
}

}  // namespace

InputReader::InputReader(InputNodeAccess& access) : access_(access) {}

InputReader::~InputReader() { Stop(); }

InputReader::Opened InputReader::Start(const std::vector<std::string>& nodes, Grab grab, EventHandler onEvent,
                                       EndHandler onEnd) {
  Stop();
  if (nodes.empty()) return Opened::kNoNodes;
  for (const std::string& path : nodes) OpenNode(path, grab);
  if (nodes_.empty()) return Opened::kDenied;
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) {
    for (Node& node : nodes_) CloseNode(node);
    nodes_.clear();
    return Opened::kDenied;
  }
  onEvent_ = std::move(onEvent);
  onEnd_ = std::move(onEnd);
  openNodes_.store(nodes_.size());
  thread_ = std::thread([this] { Run(); });
  return Opened::kReading;
}

bool InputReader::OpenNode(const std::string& path, Grab grab) {
  Node node;
  node.fd = access_.Open(path);
  if (node.fd < 0) return false;
  if (libevdev_new_from_fd(node.fd, &node.device) != 0) {
    node.device = nullptr;
    CloseNode(node);
    return false;
  }
  // Event times on the monotonic clock, the steady clock the rest of the program measures with. A node
  // that cannot switch keeps the real-time clock; its spacing is still right.
  libevdev_set_clock_id(node.device, CLOCK_MONOTONIC);
  const bool pointer = libevdev_has_event_type(node.device, EV_REL) != 0;
  node.grabWanted = grab == Grab::kAll || (grab == Grab::kAllButPointers && !pointer);
  if (node.grabWanted && !AnyKeyHeld(node.device)) {
    if (!access_.Grab(node.fd, true)) {
      CloseNode(node);
      return false;
    }
    node.grabbed = true;
  }
  nodes_.push_back(node);
  return true;
}

void InputReader::CloseNode(Node& node) {
  if (node.grabbed) access_.Grab(node.fd, false);
  node.grabbed = false;
  if (node.device) libevdev_free(node.device);
  node.device = nullptr;
  if (node.fd >= 0) access_.Close(node.fd);
  node.fd = -1;
}

void InputReader::Stop() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    // The thread waits on this descriptor with the nodes: it returns at once.
    [[maybe_unused]] const ssize_t written = ::write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  for (Node& node : nodes_) CloseNode(node);
  nodes_.clear();
  openNodes_.store(0);
  if (stopFd_ >= 0) ::close(stopFd_);
  stopFd_ = -1;
  onEvent_ = {};
  onEnd_ = {};
}

void InputReader::Run() {
  hid::NameThisThread("tavlin-input");
  std::vector<pollfd> waits;
  for (;;) {
    waits.assign(1, pollfd{stopFd_, POLLIN, 0});
    for (const Node& node : nodes_) waits.push_back(pollfd{node.fd, POLLIN, 0});
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents != 0) return;
    bool lost = false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      const short seen = waits[i + 1].revents;
      if (seen == 0) continue;
      // What came before a node broke is still handed over; a broken node would wake the wait forever.
      const bool drained = (seen & POLLIN) == 0 || Drain(nodes_[i]);
      if (drained && (seen & (POLLERR | POLLHUP | POLLNVAL)) == 0) {
        GrabWhenReleased(nodes_[i]);
        continue;
      }
      CloseNode(nodes_[i]);
      lost = true;
    }
    if (!lost) continue;
    std::erase_if(nodes_, [](const Node& node) { return node.fd < 0; });
    openNodes_.store(nodes_.size());
    if (nodes_.empty()) break;
  }
  if (onEnd_) onEnd_();
}

bool InputReader::Drain(Node& node) {
  unsigned int flags = LIBEVDEV_READ_FLAG_NORMAL;
  for (;;) {
    ::input_event event{};
    const int rc = libevdev_next_event(node.device, flags, &event);
    if (rc == -EAGAIN) {
      // The catching up after a drop is over: back to the events as they come.
      if (flags == LIBEVDEV_READ_FLAG_SYNC) {
        flags = LIBEVDEV_READ_FLAG_NORMAL;
        continue;
      }
      return true;
    }
    if (rc == LIBEVDEV_READ_STATUS_SYNC) {
      // The drop itself (normal mode) or one of the state changes missed meanwhile (sync mode).
      if (flags == LIBEVDEV_READ_FLAG_SYNC) Deliver(node, event);
      flags = LIBEVDEV_READ_FLAG_SYNC;
      continue;
    }
    if (rc != LIBEVDEV_READ_STATUS_SUCCESS) return false;
    Deliver(node, event);
  }
}

void InputReader::GrabWhenReleased(Node& node) {
  if (!node.grabWanted || node.grabbed || AnyKeyHeld(node.device)) return;
  // Refused now (another program took it meanwhile): the node is read as it is.
  node.grabbed = access_.Grab(node.fd, true);
  node.grabWanted = node.grabbed;
}

void InputReader::Deliver(const Node& node, const ::input_event& event) {
  if (event.type == EV_SYN || !onEvent_ || (node.grabWanted && !node.grabbed)) return;
  onEvent_(InputEvent{event.type, event.code, event.value, Milliseconds(event)});
}

}  // namespace tavlin::input
