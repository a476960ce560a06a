/*
 * Runs the update check product by product and carries its results to the UI thread.
 * RunUpdateCheck does the checking on whatever thread calls it; UpdateCheckWorker runs it on its
 * own thread and wraps each result in a closure handed to `post`. The worker, the thread and the
 * posted closures share one Shared block. Its eventfd cancels the check, its stopped flag drops
 * undelivered results, and its done flag, read under the mutex, tells Stop and Running whether the
 * thread has ended.
 */
#include "update/update_worker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "hid/thread_name.h"
#include "update/system_proxy.h"
#include "update/update_check.h"
#include "update/update_time_file.h"

namespace tavlin::update {

void RunUpdateCheck(const UpdateCheckConfig& config, const std::vector<UpdateDescriptor>& rows, int cancelFd,
                    const std::function<void(std::size_t, const UpdateInfo&)>& rowChecked,
                    const std::function<void(const CheckSummary&)>& finished) {
  HttpSettings http = config.http;
  // The URL's scheme picks which system proxy applies.
  const std::string_view scheme = std::string_view(config.updatesUrl).starts_with("http:") ? "http" : "https";
  http.systemProxy = config.systemProxy ? config.systemProxy(cancelFd) : SystemProxy(scheme, cancelFd);
  CheckSummary summary;
  summary.products = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    HttpClient client(http);  // every product starts from the same settings
    const UpdateInfo info = CheckProduct(client, config.updatesUrl, rows[i], cancelFd);
    // A cancelled check ends with no further rowChecked and no finished.
    if (info.failure == CheckFailure::kCancelled) return;
    if (info.failure != CheckFailure::kNone) {
      ++summary.failures;
    } else {
      // The date is written after each answered product, so lastCheckDate holds the last
      // successful write; a failed write keeps the earlier value.
      const std::string date = config.today ? config.today() : TodayText();
      if (WriteLastCheckDate(config.timeFile, date)) summary.lastCheckDate = date;
    }
    summary.updatesExist = summary.updatesExist || info.OffersUpdate();
    rowChecked(i, info);
  }
  finished(summary);
}

struct UpdateCheckWorker::Shared {
  int stopFd = -1;
  std::atomic<bool> stopped{false};  // set by Stop on the UI thread: posted results are dropped
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;
  // This runs with the last owner, which may be a detached thread or a posted closure after the
  // worker is gone.
  ~Shared() {
    if (stopFd >= 0) ::close(stopFd);
  }
};

UpdateCheckWorker::UpdateCheckWorker(PostFunction post, UpdateCheckEvents events)
    : post_(std::move(post)), events_(std::move(events)) {}

UpdateCheckWorker::~UpdateCheckWorker() { Stop(); }

bool UpdateCheckWorker::Running() const {
  if (!shared_) return false;
  const std::lock_guard lock(shared_->mutex);
  return !shared_->done;
}

bool UpdateCheckWorker::Start(UpdateCheckConfig config, std::vector<UpdateDescriptor> rows) {
  if (Running()) return false;
  // A thread that has ended but was not joined is joined here; replacing its Shared would
  // otherwise destroy a joinable std::thread, which terminates the program.
  Stop();
  auto shared = std::make_shared<Shared>();
  shared->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (shared->stopFd < 0) return false;
  // Results travel to the UI thread and are delivered there only while nobody has stopped the worker.
  auto deliver = [shared, post = post_](std::function<void()> event) {
    if (shared->stopped.load()) return;  // an abandoned thread posts nothing more
    post([shared, event = std::move(event)] {
      // The flag is checked again on the UI thread, as Stop may come between posting and running.
      if (!shared->stopped.load()) event();
    });
  };
  auto rowChecked = [deliver, events = events_](std::size_t row, const UpdateInfo& info) {
    deliver([events, row, info] {
      if (events.rowChecked) events.rowChecked(row, info);
    });
  };
  auto finished = [deliver, events = events_](const CheckSummary& summary) {
    deliver([events, summary] {
      if (events.finished) events.finished(summary);
    });
  };
  shared->thread =
      std::thread([shared, config = std::move(config), rows = std::move(rows), rowChecked, finished] {
        hid::NameThisThread("update");
        RunUpdateCheck(config, rows, shared->stopFd, rowChecked, finished);
        const std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->ended.notify_all();
      });
  shared_ = std::move(shared);
  return true;
}

bool UpdateCheckWorker::Stop(std::chrono::milliseconds bound) {
  if (!shared_) return true;
  // Clearing shared_ first makes Running false, so Start can begin again even when this thread is
  // abandoned.
  const std::shared_ptr<Shared> shared = std::move(shared_);
  shared->stopped.store(true);
  const std::uint64_t one = 1;
  // An eventfd takes 8-byte writes; the count wakes the thread's poll on stopFd.
  [[maybe_unused]] const ssize_t n = ::write(shared->stopFd, &one, sizeof one);
  bool ended = false;
  {
    std::unique_lock lock(shared->mutex);
    ended = shared->ended.wait_for(lock, bound, [&] { return shared->done; });
  }
  // A detached thread keeps Shared alive through its own copy.
  if (ended)
    shared->thread.join();
  else
    shared->thread.detach();
  return ended;
}

}  // namespace tavlin::update
