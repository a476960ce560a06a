/*
 * Runs the pass function on its own thread and paces it. Start stops any previous thread, clears
 * the flags and launches Run. Run alternates the due passes and the frame hook, both run outside
 * the mutex, with a wait on the condition variable. Stop and Wake each set their flag under the
 * mutex and then notify.
 */
#include "lighting/light_preview_thread.h"

#include <algorithm>
#include <utility>

#include "hid/debug_log.h"
#include "hid/thread_name.h"
#include "lighting/frame_pace.h"

namespace tavlin::lighting {

LightPreviewThread::LightPreviewThread(Pass pass, std::string exitText)
    : pass_(std::move(pass)), exitText_(std::move(exitText)) {}

LightPreviewThread::~LightPreviewThread() { Stop(); }

void LightPreviewThread::Start() {
  Stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
    woken_ = false;
  }
  // The name is copied into the thread, so a later SetName takes effect only at the next Start.
  thread_ = std::thread([this, name = name_] {
    hid::NameThisThread(name);
    Run();
  });
}

void LightPreviewThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A pass only computes colours and never blocks, so the thread ends within one pass.
  thread_.join();
}

void LightPreviewThread::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

bool LightPreviewThread::Running() const { return thread_.joinable(); }

uint64_t LightPreviewThread::PassCount() const {
  std::lock_guard lock(mutex_);
  return passes_;
}

void LightPreviewThread::Run() {
  std::unique_lock lock(mutex_);
  Clock::time_point due = Clock::now();
  while (!stopping_) {
    // Cleared before the passes, so a Wake that arrives during them still ends the next wait.
    woken_ = false;
    lock.unlock();
    const Clock::time_point now = Clock::now();
    const DuePasses ran = RunDuePasses(pass_, std::min(due, now), now);
    if (frameHook_) frameHook_();
    lock.lock();
    passes_ += ran.run;
    const auto ready = [this] { return stopping_ || woken_; };
    if (ran.next) {
      due = *ran.next;
      // Frames no closer than the frame interval; the passes due meanwhile run with the next one.
      wake_.wait_until(lock, std::max(due, now + FrameInterval()), ready);
    } else {
      wake_.wait(lock, ready);
      // After an unbounded sleep the schedule restarts at the wake time instead of catching up on
      // the sleep.
      due = Clock::now();
    }
  }
  lock.unlock();
  DebugLog(exitText_);
}

}  // namespace tavlin::lighting
