#pragma once

// One top-level collection of an opened HID node: the object command reports are written to and read from,
// and the one a device's event thread reads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "hid/hid_backend.h"
#include "hid/input_report.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {

inline constexpr int kInfinite = -1;

class HidChannel {
 public:
  HidChannel() = default;
  HidChannel(const HidChannel&) = delete;
  HidChannel& operator=(const HidChannel&) = delete;
  ~HidChannel();

  // Takes an opened port and the collection this channel speaks for; closes whatever was open, and prepares
  // the input report buffer and the input data descriptors of the collection.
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

  // Input decoding, for the thread that reads the channel. What Open prepared stays valid after Close (a
  // reader may still be finishing) until the next Open, which must not overlap a reader.
  // Decodes one report, as Read returned it, into InputData(); see UnpackInputReport in input_report.h.
  bool UnpackInputReport(const uint8_t* report, size_t length);
  // The longest input report of the collection with its ID byte; the input buffer has this size.
  size_t InputReportLength() const { return inputReport_.size(); }
  std::span<uint8_t> InputReportBuffer() { return inputReport_; }
  const std::vector<HidData>& InputData() const { return inputData_; }
  // The first usage of the first input descriptor after the last unpacking, 0 when none.
  uint16_t EventCode() const { return hid::EventCode(inputData_); }

 private:
  std::shared_ptr<HidPort> AcquirePort() const;

  mutable std::mutex mutex_;  // guards port_ and its replacement, not the I/O itself
  std::shared_ptr<HidPort> port_;
  TopLevelCollection collection_;
  std::string path_;
  std::vector<uint8_t> inputReport_;
  std::vector<HidData> inputData_;
};

}  // namespace tavlin::hid
