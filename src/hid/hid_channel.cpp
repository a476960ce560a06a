/*
 * Wraps an opened HidPort for one top-level collection. Open installs the port and prepares the
 * input buffer and data descriptors. Read and Write take a shared reference to the port under the
 * mutex and do their I/O outside it. Close swaps the port out and cancels it, so blocked I/O
 * returns. Read keeps going until a report with this collection's IDs arrives or the deadline
 * passes, and both report 1 or 0 instead of an IoStatus.
 */
#include "hid/hid_channel.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace tavlin::hid {

namespace {

using Clock = std::chrono::steady_clock;

// Time left until the deadline, floored at 0 so an expired deadline makes the port try once
// instead of getting a negative time-out; no deadline means waiting without limit.
std::optional<std::chrono::milliseconds> Remaining(std::optional<Clock::time_point> deadline) {
  if (!deadline) return std::nullopt;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

HidChannel::~HidChannel() { Close(); }

void HidChannel::Open(std::unique_ptr<HidPort> port, TopLevelCollection collection, std::string path) {
  // Any port a reader or writer still holds is cancelled before the new one is installed.
  Close();
  std::lock_guard lock(mutex_);
  port_ = std::move(port);
  collection_ = std::move(collection);
  path_ = std::move(path);
  inputReport_.assign(collection_.inputReportLength, 0);
  inputData_ = PrepareInputData(collection_);
}

void HidChannel::Close() {
  std::shared_ptr<HidPort> port;
  {
    std::lock_guard lock(mutex_);
    port = std::move(port_);
    port_.reset();
  }
  // A reader or writer still holds its own reference; Cancel wakes it and the port dies with the last one.
  if (port) port->Cancel();
}

bool HidChannel::IsOpen() const {
  std::lock_guard lock(mutex_);
  return port_ != nullptr;
}

std::shared_ptr<HidPort> HidChannel::AcquirePort() const {
  std::lock_guard lock(mutex_);
  return port_;
}

int HidChannel::Read(uint8_t* buffer, size_t length, size_t* bytesRead, int timeoutMs) {
  if (bytesRead) *bytesRead = 0;
  auto port = AcquirePort();
  if (!port || buffer == nullptr || length == 0) return 0;
  std::optional<Clock::time_point> deadline;
  // Negative time-outs other than kInfinite count as 0: a single attempt without waiting.
  if (timeoutMs != kInfinite) deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));

  const std::span<uint8_t> out(buffer, length);
  for (;;) {
    IoResult result = port->Read(out, Remaining(deadline));
    if (result.status != IoStatus::Ok) return 0;
    // Without report IDs the whole report is data; our collections always see byte 0 as the ID.
    const uint8_t id = collection_.reportIds.empty() ? 0 : (result.bytes > 0 ? buffer[0] : 0);
    if (collection_.UsesReportId(id)) {
      if (bytesRead) *bytesRead = result.bytes;
      return 1;
    }
    // After a report of another collection, reading goes on unless the deadline has passed; with
    // kInfinite it goes on until a matching report or a failure.
    if (deadline && Clock::now() >= *deadline) return 0;
  }
}

bool HidChannel::UnpackInputReport(const uint8_t* report, size_t length) {
  if (report == nullptr) return false;
  return hid::UnpackInputReport(collection_, std::span<const uint8_t>(report, length), inputData_);
}

int HidChannel::Write(const uint8_t* buffer, size_t length, size_t* bytesWritten, int timeoutMs) {
  if (bytesWritten) *bytesWritten = 0;
  auto port = AcquirePort();
  if (!port || buffer == nullptr || length == 0) return 0;
  const auto timeout =
      std::chrono::milliseconds(timeoutMs == kInfinite ? 24 * 3600 * 1000 : std::max(timeoutMs, 0));
  IoResult result = port->Write(std::span<const uint8_t>(buffer, length), timeout);
  // Any non-Ok status, including cancellation by Close, becomes 0 with nothing counted as written.
  if (result.status != IoStatus::Ok) return 0;
  if (bytesWritten) *bytesWritten = result.bytes;
  return 1;
}

}  // namespace tavlin::hid
