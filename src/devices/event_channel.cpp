#include "devices/event_channel.h"

#include <vector>

#include "hid/debug_log.h"
#include "hid/open_interface.h"
#include "hid/thread_name.h"

namespace tavlin::devices {

EventChannel::~EventChannel() { Detach(); }

bool EventChannel::Attach(hid::HidBackend& backend, const std::string& path) {
  Detach();
  std::lock_guard lock(mutex_);
  if (!hid::OpenInterface(backend, path, true, channel_)) return false;
  path_ = path;
  open_.store(true, std::memory_order_release);
  running_.store(true, std::memory_order_release);
  thread_ = std::thread([this] {
    hid::NameThisThread("events");
    Run();
  });
  return true;
}

void EventChannel::Detach() {
  {
    std::lock_guard lock(mutex_);
    open_.store(false, std::memory_order_release);
    // Closing wakes the blocked read at once; the thread then leaves its loop.
    channel_.Close();
  }
  if (thread_.joinable()) thread_.join();
  running_.store(false, std::memory_order_release);
}

void EventChannel::Run() {
  std::vector<uint8_t> report(channel_.InputReportLength());
  while (open_.load(std::memory_order_acquire)) {
    size_t bytes = 0;
    // A failed read means the channel was closed or the device went away: the thread ends instead of
    // asking again and again; the device manager detaches the interface when the removal comes.
    if (report.empty() || channel_.Read(report.data(), report.size(), &bytes, hid::kInfinite) == 0) break;
    if (!channel_.UnpackInputReport(report.data(), bytes)) continue;
    const uint16_t code = channel_.EventCode();
    DebugLog("接收到自动添加设备的同步信息要求  TEST");
    if (handler_) handler_(code);
  }
  DebugLog("MS 设备同步线程设定退出");
  running_.store(false, std::memory_order_release);
}

}  // namespace tavlin::devices
