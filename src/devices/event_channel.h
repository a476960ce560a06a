#pragma once

// One event interface of a product and the thread that reads it. The thread blocks in the channel's read
// with no time-out; detaching closes the channel, which wakes that read at once, then joins the thread.
// Each report's event code (the first usage of its first input descriptor) goes to the handler on the
// event thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "hid/hid_backend.h"
#include "hid/hid_channel.h"

namespace tavlin::devices {

class EventChannel {
 public:
  using Handler = std::function<void(uint16_t code)>;

  EventChannel() = default;
  ~EventChannel();
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  // The handler is set before the first Attach and not changed while a thread runs.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  // Detaches what was attached, opens the interface at `path` and starts the thread. False when the
  // interface cannot be opened; no thread runs then.
  bool Attach(hid::HidBackend& backend, const std::string& path);
  // Closes the channel and joins the thread; nothing when nothing is attached.
  void Detach();

  bool IsOpen() const { return open_.load(std::memory_order_acquire); }
  // True while the event thread is reading (it ends when the channel is closed or the node goes away).
  bool ThreadRunning() const { return running_.load(std::memory_order_acquire); }
  const std::string& Path() const { return path_; }

 private:
  void Run();

  std::mutex mutex_;  // held while the channel is opened or closed
  hid::HidChannel channel_;
  std::string path_;
  Handler handler_;
  std::thread thread_;
  std::atomic<bool> open_{false};
  std::atomic<bool> running_{false};
};

}  // namespace tavlin::devices
