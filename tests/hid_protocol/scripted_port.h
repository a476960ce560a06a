#pragma once

// A command interface that answers like a device: every written request gets the replies of the next
// scripted step (each after its delay), or, once the script is used up, the answer of a small device
// model that keeps written data per command and serves reads from it.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "hid/command_packet.h"
#include "hid/hid_backend.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid::testing {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

struct Reply {
  Bytes bytes;
  std::chrono::microseconds delay{0};
  bool held = false;  // not readable until Release()
};

// An answer to `code`: status byte and payload from byte 8.
inline Reply Answer(uint8_t code, uint8_t status = 0, Bytes payload = {},
                    std::chrono::microseconds delay = {}) {
  Bytes bytes(kPacketSize, 0);
  bytes[0] = kCommandReportId;
  bytes[3] = code;
  bytes[7] = status;
  std::copy_n(payload.begin(), std::min(payload.size(), kMaxPayload), bytes.begin() + kPayloadOffset);
  return {bytes, delay, false};
}

// One scripted step: the replies to one written request (none: the device stays silent).
using Step = std::vector<Reply>;

inline TopLevelCollection CommandCollection() {
  TopLevelCollection c;
  c.number = 4;
  c.usagePage = 0xFF1C;
  c.usage = 0x92;
  c.reportIds = {kCommandReportId};
  c.inputReportLength = kPacketSize;
  c.outputReportLength = kPacketSize;
  return c;
}

class ScriptedPort : public HidPort {
 public:
  explicit ScriptedPort(std::deque<Step> script = {}) : script_(std::move(script)) {}

  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) override {
    std::lock_guard lock(mutex_);
    writeTimeouts_.push_back(timeout);
    if (cancelled_) return {IoStatus::Cancelled, 0};
    if (failWrites_) return {IoStatus::Failed, 0};
    written_.emplace_back(report.begin(), report.end());
    Step step = NextStep(written_.back());
    const auto now = Clock::now();
    for (Reply& reply : step) pending_.push_back({std::move(reply.bytes), now + reply.delay, reply.held});
    changed_.notify_all();
    return {IoStatus::Ok, report.size()};
  }

  IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) override {
    std::unique_lock lock(mutex_);
    readTimeouts_.push_back(timeout);
    if (silenceAtOnce_ && timeout && (pending_.empty() || pending_.front().held))
      return {IoStatus::TimedOut, 0};
    const auto deadline = timeout ? Clock::now() + *timeout : Clock::time_point::max();
    for (;;) {
      if (cancelled_) return {IoStatus::Cancelled, 0};
      const auto now = Clock::now();
      if (!pending_.empty() && !pending_.front().held && pending_.front().due <= now) break;
      if (now >= deadline) return {IoStatus::TimedOut, 0};
      auto wakeAt = deadline;
      if (!pending_.empty() && !pending_.front().held) wakeAt = std::min(wakeAt, pending_.front().due);
      changed_.wait_until(lock, wakeAt);
    }
    Bytes report = std::move(pending_.front().bytes);
    pending_.pop_front();
    const size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return {IoStatus::Ok, n};
  }

  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }

  // A report the device sends unasked (a late answer, a key report), readable at once.
  void Inject(Bytes report) {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(report), Clock::now(), false});
    changed_.notify_all();
  }
  // Makes held replies readable.
  void Release() {
    std::lock_guard lock(mutex_);
    for (auto& p : pending_) p.held = false;
    changed_.notify_all();
  }
  // How long the device model takes to answer.
  void SetModelDelay(std::chrono::microseconds delay) {
    std::lock_guard lock(mutex_);
    modelDelay_ = delay;
  }
  // A silent device whose reads end at their deadline at once, as if the time had passed: the time-outs
  // the host asked for are recorded, nobody waits for them.
  void SilenceAtOnce(bool atOnce) {
    std::lock_guard lock(mutex_);
    silenceAtOnce_ = atOnce;
  }
  // The time-out of every read and write so far (none: a read without deadline).
  std::vector<std::optional<std::chrono::milliseconds>> ReadTimeouts() const {
    std::lock_guard lock(mutex_);
    return readTimeouts_;
  }
  std::vector<std::chrono::milliseconds> WriteTimeouts() const {
    std::lock_guard lock(mutex_);
    return writeTimeouts_;
  }
  void FailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
  }
  // Blocks until at least n requests have been written.
  void WaitForWrites(size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_.size() >= n; });
  }
  std::vector<Bytes> Written() const {
    std::lock_guard lock(mutex_);
    return written_;
  }
  std::vector<Bytes> WrittenWithCode(uint8_t code) const {
    std::vector<Bytes> out;
    for (auto& w : Written())
      if (w.size() > 3 && w[3] == code) out.push_back(w);
    return out;
  }
  // The device's memory behind a command: what writes stored, what reads return.
  Bytes Memory(uint8_t code) const {
    std::lock_guard lock(mutex_);
    auto it = memory_.find(code);
    return it == memory_.end() ? Bytes{} : it->second;
  }
  void SetMemory(uint8_t code, Bytes bytes) {
    std::lock_guard lock(mutex_);
    memory_[code] = std::move(bytes);
  }

 private:
  struct Pending {
    Bytes bytes;
    Clock::time_point due;
    bool held;
  };

  Step NextStep(const Bytes& request) {
    if (!script_.empty()) {
      Step step = std::move(script_.front());
      script_.pop_front();
      return step;
    }
    return {ModelAnswer(request)};
  }

  // Reads serve memory[code] at the packet's offset; writes store their payload there.
  Reply ModelAnswer(const Bytes& request) {
    const uint8_t code = request[3];
    const size_t length = std::min<size_t>(request[4], kMaxPayload);
    const size_t offset = static_cast<size_t>(request[5] | (request[6] << 8));
    Bytes& area = memory_[code];
    Bytes payload(length, 0);
    if (IsWrite(code)) {
      if (area.size() < offset + length) area.resize(offset + length, 0);
      std::copy_n(request.begin() + kPayloadOffset, length,
                  area.begin() + static_cast<std::ptrdiff_t>(offset));
    } else {
      for (size_t i = 0; i < length; ++i)
        if (offset + i < area.size()) payload[i] = area[offset + i];
    }
    return Answer(code, 0, payload, modelDelay_);
  }

  static bool IsWrite(uint8_t code) {
    constexpr uint8_t kWrites[] = {0x06, 0x09, 0x0B, 0x12, 0x15, 0x17};
    return std::find(std::begin(kWrites), std::end(kWrites), code) != std::end(kWrites);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Step> script_;
  std::deque<Pending> pending_;
  std::vector<Bytes> written_;
  std::map<uint8_t, Bytes> memory_;
  bool cancelled_ = false;
  bool failWrites_ = false;
  bool silenceAtOnce_ = false;
  std::vector<std::optional<std::chrono::milliseconds>> readTimeouts_;
  std::vector<std::chrono::milliseconds> writeTimeouts_;
  std::chrono::microseconds modelDelay_{0};
};

}  // namespace tavlin::hid::testing
