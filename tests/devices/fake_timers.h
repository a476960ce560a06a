/*
 * FakeClock holds the test's time and every FakeTimerHost registered with it, and each host keeps
 * its armed timers as id → (due time, arming sequence). Arm stamps a timer with Now() plus the
 * delay and a fresh sequence number from the clock. Timers due at the same moment therefore fire
 * in the order they were armed, across hosts too. Advance repeatedly takes the earliest (due,
 * sequence) over all hosts that is not past the target, moves time to it and fires it. A timer
 * armed by a handler inside the window also fires in the same call.
 */
#pragma once

// List item timers on a clock the test moves by hand: Advance fires every timer that falls due, in time
// order, as the toolkit would on the UI thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "devices/device_schedule.h"

namespace tavlin::devices::testing {

using std::chrono::milliseconds;

class FakeTimerHost;

class FakeClock {
 public:
  milliseconds Now() const { return now_; }
  void Advance(milliseconds by);
  void Register(FakeTimerHost* host) { hosts_.push_back(host); }
  // Pre-increment: the first sequence handed out is 1, and each later one is larger.
  uint64_t NextSequence() { return ++sequence_; }

 private:
  milliseconds now_{0};
  uint64_t sequence_ = 0;
  std::vector<FakeTimerHost*> hosts_;
};

class FakeTimerHost final : public TimerHost {
 public:
  explicit FakeTimerHost(FakeClock& clock) : clock_(clock) { clock_.Register(this); }

  void SetTimerHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  void Arm(int timerId, milliseconds delay) override {
    // Arming an id that is already armed replaces its due time and sequence, so it fires once, at
    // the new time.
    armed_[timerId] = {clock_.Now() + delay, clock_.NextSequence()};
  }
  void Kill(int timerId) override { armed_.erase(timerId); }

  bool Armed(int timerId) const { return armed_.count(timerId) != 0; }
  // at() throws for an id that is not armed.
  milliseconds DueAt(int timerId) const { return armed_.at(timerId).first; }

  // The earliest armed timer: {due, sequence, id}; false when none.
  bool Earliest(milliseconds& due, uint64_t& sequence, int& timerId) const {
    bool found = false;
    for (const auto& [id, when] : armed_) {
      // The pair compares due time first, and the arming sequence breaks ties; found guards the
      // first entry, because the caller's due and sequence are not read until one is set.
      if (!found || when < std::make_pair(due, sequence)) {
        due = when.first;
        sequence = when.second;
        timerId = id;
        found = true;
      }
    }
    return found;
  }
  void Fire(int timerId) {
    // The entry is erased before the handler runs, so a handler that re-arms the same id keeps its
    // new entry.
    armed_.erase(timerId);
    if (handler_) handler_(timerId);
  }

 private:
  FakeClock& clock_;
  std::function<void(int)> handler_;
  std::map<int, std::pair<milliseconds, uint64_t>> armed_;
};

inline void FakeClock::Advance(milliseconds by) {
  const milliseconds target = now_ + by;
  for (;;) {
    FakeTimerHost* next = nullptr;
    milliseconds due{};
    uint64_t sequence = 0;
    int timerId = 0;
    for (FakeTimerHost* host : hosts_) {
      milliseconds d{};
      uint64_t s = 0;
      int id = 0;
      // A host whose earliest timer is past the target has none due in this window.
      if (!host->Earliest(d, s, id) || d > target) continue;
      if (!next || std::make_pair(d, s) < std::make_pair(due, sequence)) {
        next = host;
        due = d;
        sequence = s;
        timerId = id;
      }
    }
    if (!next) break;
    // Time moves to the due time before firing, so an Arm made inside the handler counts from
    // there. For example, a 300 ms timer re-armed each time it fires, under Advance(1000ms) from
    // 0, fires at 300, 600 and 900; the next at 1200 is past the target, and now ends at 1000.
    now_ = due;
    next->Fire(timerId);
  }
  // Time reaches the target even when no timer fell due.
  now_ = target;
}

}  // namespace tavlin::devices::testing
