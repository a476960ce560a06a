#pragma once

// One top-level collection of an opened HID node: the object command reports are written to and read from,
// and the one a device's event thread reads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "hid/hid_backend.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {

inline constexpr int kInfinite = -1;

class HidChannel {
 public:
  HidChannel() = default;
  HidChannel(const HidChannel&) = delete;
  HidChannel& operator=(const HidChannel&) = delete;
  ~HidChannel();

  // Takes an opened port and the collection this channel speaks for; closes whatever was open.
  void Open(std::unique_ptr<HidPort> port, TopLevelCollection collection, std::string path);
  // Wakes a blocked Read/Write at once (they return 0) and releases the port. Safe from any thread.
  void Close();
  bool IsOpen() const;

  // Nonzero on success; 0 on failure, time-out, cancellation or a vanished device. timeoutMs may be
  // kInfinite. Reports of other collections on the same node are skipped; the deadline still holds.
  int Read(uint8_t* buffer, size_t length, size_t* bytesRead, int timeoutMs);
  int Write(const uint8_t* buffer, size_t length, size_t* bytesWritten, int timeoutMs);

  const TopLevelCollection& Collection() const { return collection_; }
  const std::string& Path() const { return path_; }

 private:
  std::shared_ptr<HidPort> AcquirePort() const;

  mutable std::mutex mutex_;  // guards port_ and its replacement, not the I/O itself
  std::shared_ptr<HidPort> port_;
  TopLevelCollection collection_;
  std::string path_;
};

}  // namespace tavlin::hid
