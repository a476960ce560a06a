// What a source of the program in front reported, from its watch thread, waited for by a test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "programs/program_identity.h"

namespace tavlin::programs {

class Reports {
 public:
  void Add(ProgramIdentity program) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(program));
    changed_.notify_all();
  }
  // Waits until the last report names `name`, or names nothing when `name` is empty (bounded: a failure
  // must not hang the suite).
  bool WaitFor(const std::string& name) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      return !seen_.empty() && (name.empty() ? seen_.back().empty() : Answers(seen_.back(), name));
    });
  }
  ProgramIdentity Last() {
    std::lock_guard lock(mutex_);
    return seen_.empty() ? ProgramIdentity{} : seen_.back();
  }
  size_t Count() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ProgramIdentity> seen_;
};

}  // namespace tavlin::programs
