#pragma once

// The "application thread" of discovery tests: posted tasks wait here until the test runs them.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace tavlin::hid::testing {

class TaskQueue {
 public:
  void Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ready_.notify_all();
  }
  // Runs the next task, waiting for one up to `limit` (a guard against hanging, not a timing check).
  bool RunOne(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      if (!ready_.wait_for(lock, limit, [&] { return !tasks_.empty(); })) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    return true;
  }
  // Waits until at least one task is queued, without running it.
  bool WaitForTask(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, limit, [&] { return !tasks_.empty(); });
  }
  size_t Pending() {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace tavlin::hid::testing
