/*
 * A HidBackend the test drives by hand, with one mutex guarding all state. Present adds a node
 * silently, while Plug and Unplug change the node list and queue a hotplug event. Each queued
 * event, and each Overrun, adds to an eventfd counter so that HotplugFd turns readable.
 * TakeHotplugEvents clears the counter and hands over every queued event, and TakeHotplugLoss
 * reports and clears the overrun flag. Open succeeds only for a present node that is neither
 * refused nor, when opened for writing, read-only; the port it returns answers every read and
 * write with Gone.
 */
#pragma once

// A HidBackend the test drives: nodes plugged and unplugged by hand, hotplug events through an eventfd.

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>

#include "hid/hid_backend.h"

namespace tavlin::hid::testing {

class FakeBackend : public HidBackend {
 public:
  // EFD_NONBLOCK makes the read in TakeHotplugEvents return at once when the counter is zero
  // instead of blocking while holding the mutex.
  FakeBackend() : eventFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~FakeBackend() override { ::close(eventFd_); }

  // Present from the start: no event.
  void Present(HidNode node) {
    std::lock_guard lock(mutex_);
    nodes_.push_back(std::move(node));
  }
  void Plug(HidNode node) {
    std::lock_guard lock(mutex_);
    // Copied, not moved, so both the node list and the event keep the whole node.
    nodes_.push_back(node);
    Queue({HotplugEvent::Kind::Added, std::move(node)});
  }
  void Unplug(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(nodes_, [&](const HidNode& n) { return n.node == name; });
    // A removal event carries only the node's name; its other fields stay default.
    HotplugEvent event{HotplugEvent::Kind::Removed, {}};
    event.node.node = name;
    Queue(std::move(event));
  }
  // Gone without an event, as when the kernel's buffer overran.
  void Vanish(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(nodes_, [&](const HidNode& n) { return n.node == name; });
  }
  // The hotplug source says it dropped events.
  void Overrun() {
    std::lock_guard lock(mutex_);
    lost_ = true;
    const uint64_t one = 1;
    // No event is queued here, so the consumer wakes to an empty event list and learns of the loss
    // from TakeHotplugLoss.
    [[maybe_unused]] ssize_t n = ::write(eventFd_, &one, sizeof one);
  }
  // Opened for reading only, as a node without the udev rule may be.
  void SetReadOnly(const std::string& name) {
    std::lock_guard lock(mutex_);
    readOnly_.insert(name);
  }
  void SetAccessible(const std::string& name, bool accessible) {
    std::lock_guard lock(mutex_);
    if (accessible)
      refused_.erase(name);
    else
      refused_.insert(name);
    // Granting access clears both restrictions, while refusing access leaves any read-only mark as
    // it was.
    if (accessible) readOnly_.erase(name);
  }
  int Enumerations() const {
    std::lock_guard lock(mutex_);
    return enumerations_;
  }

  std::vector<HidNode> Enumerate() override {
    std::lock_guard lock(mutex_);
    ++enumerations_;
    return nodes_;
  }
  std::unique_ptr<HidPort> Open(const std::string& node, bool write) override {
    std::lock_guard lock(mutex_);
    const bool present =
        std::any_of(nodes_.begin(), nodes_.end(), [&](const HidNode& n) { return n.node == node; });
    if (!present || refused_.count(node) || (write && readOnly_.count(node))) {
      // A present but refused node gives EACCES; a node no longer in the list gives ENOENT.
      errno = present ? EACCES : ENOENT;
      return nullptr;
    }
    return std::make_unique<SilentPort>();
  }
  int HotplugFd() const override { return eventFd_; }
  std::vector<HotplugEvent> TakeHotplugEvents() override {
    std::lock_guard lock(mutex_);
    uint64_t count = 0;
    // One read resets the counter to zero, whatever its value: three Plugs leave 3, and one read
    // clears them all.
    [[maybe_unused]] ssize_t n = ::read(eventFd_, &count, sizeof count);
    return std::exchange(events_, {});
  }
  bool TakeHotplugLoss() override {
    std::lock_guard lock(mutex_);
    return std::exchange(lost_, false);
  }

 private:
  struct SilentPort : HidPort {
    IoResult Read(std::span<uint8_t>, std::optional<std::chrono::milliseconds>) override {
      return {IoStatus::Gone, 0};
    }
    IoResult Write(std::span<const uint8_t>, std::chrono::milliseconds) override {
      return {IoStatus::Gone, 0};
    }
    void Cancel() override {}
  };
  // Callers hold the mutex already, so this helper does not lock.
  void Queue(HotplugEvent event) {
    events_.push_back(std::move(event));
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(eventFd_, &one, sizeof one);
  }

  mutable std::mutex mutex_;
  int eventFd_;
  std::vector<HidNode> nodes_;
  std::vector<HotplugEvent> events_;
  std::set<std::string> refused_;
  std::set<std::string> readOnly_;
  int enumerations_ = 0;
  bool lost_ = false;
};

}  // namespace tavlin::hid::testing
