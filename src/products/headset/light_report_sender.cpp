/*
 * Sends light frames from a worker thread. Post stores the newest frame as pending and starts the
 * worker on first use. The worker takes the pending frame under the mutex and writes its reports
 * with the lock released, so newer posts can replace a waiting frame meanwhile. WaitUntilIdle
 * blocks on idle_ until nothing is pending or sending, and Stop sets stopping_, drops the waiting
 * frame and joins.
 */
#include "products/headset/light_report_sender.h"

#include <utility>

#include "hid/thread_name.h"

namespace tavlin::headset {

LightReportSender::LightReportSender(SendReport send) : send_(std::move(send)) {}

LightReportSender::~LightReportSender() { Stop(); }

void LightReportSender::Post(const LightReports& frame) {
  // The light thread and the UI thread both post: the thread is started under the lock.
  std::lock_guard lock(mutex_);
  // Duplicates are dropped only while the worker runs; after Stop, newest_ is also cleared.
  if (newest_ == frame && thread_.joinable()) return;
  newest_ = frame;
  pending_ = frame;
  // Clearing the flag lets a Post after Stop start a new worker.
  stopping_ = false;
  if (!thread_.joinable()) {
    thread_ = std::thread([this] {
      hid::NameThisThread("hd-reports");
      Run();
    });
  }
  wake_.notify_one();
}

void LightReportSender::ForgetSent() {
  std::lock_guard lock(mutex_);
  newest_.reset();
}

void LightReportSender::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (!pending_ && !sending_) || !thread_.joinable() || stopping_; });
}

void LightReportSender::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.reset();
    newest_.reset();
  }
  wake_.notify_all();
  thread_.join();
  idle_.notify_all();
}

uint64_t LightReportSender::FramesSent() const {
  std::lock_guard lock(mutex_);
  return framesSent_;
}

void LightReportSender::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
    if (stopping_) return;
    // The frame is copied out so the lock can be released while the reports are written.
    const LightReports frame = *pending_;
    pending_.reset();
    sending_ = true;
    lock.unlock();
    bool sent = true;
    for (const LightReport& report : frame) {
      if (!send_(report)) {
        sent = false;
        break;
      }
    }
    lock.lock();
    sending_ = false;
    if (sent) {
      ++framesSent_;
    } else if (!pending_) {
      newest_.reset();  // the headset holds part of it at best
    }
    if (!pending_) idle_.notify_all();
  }
}

}  // namespace tavlin::headset
