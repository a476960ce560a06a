/*
 * Runs up to twenty background workers, each in its own thread with an eventfd stop signal. Start
 * gives the work a reference to its slot's StopSignal. When the work returns, the thread marks the
 * slot done under its mutex and wakes any waiters. StopAll signals every worker, then waits for
 * each one in turn, joining finished threads and detaching late ones; either way, every slot is
 * emptied.
 */
#include "app/worker_slots.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "hid/thread_name.h"

namespace tavlin::app {

// Non-blocking, so Request never stalls.
StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal() {
  if (fd_ >= 0) close(fd_);
}

void StopSignal::Request() {
  const std::uint64_t one = 1;
  // Adds 1 to the eventfd counter. Nothing reads the counter back, so once a stop is requested the
  // descriptor stays readable and Requested stays true.
  [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

bool StopSignal::Requested() const { return WaitFor(std::chrono::milliseconds(0)); }

bool StopSignal::WaitFor(std::chrono::milliseconds timeout) const {
  pollfd pfd{fd_, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left is recomputed on each round, so an interrupted poll does not start the full
    // timeout again. A negative remainder is clamped to 0.
    const int r = poll(&pfd, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    if (r > 0) return true;
    if (r == 0) return false;  // interrupted calls go round again
  }
}

// Shared between the slot table and its thread, so an abandoned thread keeps what it uses.
struct WorkerSlots::Slot {
  StopSignal stop;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

WorkerSlots::~WorkerSlots() { StopAll(); }

bool WorkerSlots::Start(int slot, Work work) {
  // A slot counts as busy while it holds state, even after its work has ended, until StopAll
  // empties it.
  if (slot < 0 || slot >= kSlotCount || slots_[slot]) return false;
  auto state = std::make_shared<Slot>();
  // The thread's lambda holds its own shared_ptr, so a detached thread keeps its Slot alive after
  // the table entry is reset.
  state->thread = std::thread([state, work = std::move(work)] {
    hid::NameThisThread("worker");
    work(state->stop);
    const std::lock_guard lock(state->mutex);
    state->done = true;
    state->ended.notify_all();
  });
  slots_[slot] = std::move(state);
  return true;
}

bool WorkerSlots::IsRunning(int slot) const {
  if (slot < 0 || slot >= kSlotCount || !slots_[slot]) return false;
  const std::lock_guard lock(slots_[slot]->mutex);
  return !slots_[slot]->done;
}

int WorkerSlots::StopAll(std::chrono::milliseconds bound) {
  for (const auto& slot : slots_)
    if (slot) slot->stop.Request();
  int abandoned = 0;
  for (auto& slot : slots_) {
    if (!slot) continue;
    bool ended = false;
    {
      std::unique_lock lock(slot->mutex);
      // The wait checks `done` under the mutex, so an end that was signalled before the wait began
      // is not missed.
      ended = slot->ended.wait_for(lock, bound, [&] { return slot->done; });
    }
    if (ended) {
      slot->thread.join();
    } else {
      slot->thread.detach();
      ++abandoned;
    }
    slot.reset();
  }
  return abandoned;
}

}  // namespace tavlin::app
