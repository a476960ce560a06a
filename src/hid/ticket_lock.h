#pragma once

// A first-come, first-served lock. A thread that releases it and asks again at once queues behind the
// threads already waiting, so two transfers that take the lock per packet really do alternate instead
// of one running to its end while the other starves. Not recursive. Meets Lockable (std::lock_guard,
// std::unique_lock).

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tavlin::hid {

class TicketLock {
 public:
  TicketLock() = default;
  TicketLock(const TicketLock&) = delete;
  TicketLock& operator=(const TicketLock&) = delete;

  void lock() {
    std::unique_lock guard(mutex_);
    const uint64_t ticket = next_++;
    turn_.wait(guard, [&] { return serving_ == ticket; });
  }

  bool try_lock() {
    std::lock_guard guard(mutex_);
    if (serving_ != next_) return false;
    ++next_;
    return true;
  }

  void unlock() {
    {
      std::lock_guard guard(mutex_);
      ++serving_;
    }
    turn_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t next_ = 0;     // ticket handed to the next arrival
  uint64_t serving_ = 0;  // ticket that holds the lock (free when equal to next_)
};

}  // namespace tavlin::hid
