/*
 * Debounces saves. Changed stores the newest settings and moves the deadline, a worker thread
 * started on the first change writes them once the deadline passes with no further change, and the
 * destructor stops the worker before writing whatever is still pending.
 */
#include "audio/equaliser_state_saver.h"

#include "audio/equaliser_state_file.h"
#include "hid/thread_name.h"

namespace tavlin::audio {

EqualiserStateSaver::EqualiserStateSaver(std::filesystem::path file, std::chrono::milliseconds quiet)
    : file_(std::move(file)), quiet_(quiet) {}

EqualiserStateSaver::~EqualiserStateSaver() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  std::unique_lock lock(mutex_);
  WritePending(lock);  // the last change, or one whose write failed
}

void EqualiserStateSaver::Changed(const EqualiserSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    pending_ = settings;
    due_ = Clock::now() + quiet_;
    // The worker starts under the lock, so only one is ever created.
    if (!thread_.joinable()) thread_ = std::thread([this] {
    hid::NameThisThread("eq-saver");
    Run();
  });
  }
  wake_.notify_one();
}

void EqualiserStateSaver::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (due_ == Clock::time_point::max()) {
      wake_.wait(lock);
    } else if (wake_.wait_until(lock, due_) == std::cv_status::timeout && Clock::now() >= due_) {
      due_ = Clock::time_point::max();
      WritePending(lock);
    }
  }
}

void EqualiserStateSaver::WritePending(std::unique_lock<std::mutex>& lock) {
  if (!pending_) return;
  const EqualiserSettings settings = *pending_;
  pending_.reset();
  lock.unlock();
  const bool written = WriteEqualiserSettings(file_, settings);
  lock.lock();
  // A failed write is kept only if no newer change arrived while the lock was released.
  if (!written && !pending_) pending_ = settings;
}

}  // namespace tavlin::audio
