#include "hid/hidraw_writer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "hid/thread_name.h"

namespace tavlin::hid {

struct HidrawWriter::State {
  explicit State(WriteFunction w) : write(std::move(w)) {}
  const WriteFunction write;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint8_t> request;
  Deadline deadline;
  bool pending = false;  // a request waits for the thread
  bool writing = false;  // the thread is inside the write
  bool cancelled = false;
  bool stopping = false;
  uint64_t submitted = 0;
  uint64_t completed = 0;
  IoResult result;
};

HidrawWriter::HidrawWriter(WriteFunction write) : state_(std::make_shared<State>(std::move(write))) {}

HidrawWriter::~HidrawWriter() {
  bool stuck = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    stuck = state_->writing;
  }
  state_->changed.notify_all();
  if (!thread_.joinable()) return;
  // An idle thread ends at once; one inside the kernel keeps the state alive and ends when the kernel
  // lets it go.
  if (stuck)
    thread_.detach();
  else
    thread_.join();
}

void HidrawWriter::Run(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [&] { return state->stopping || state->pending; });
    if (state->stopping) return;
    state->pending = false;
    state->writing = true;
    const std::vector<uint8_t> request = std::move(state->request);
    const Deadline deadline = state->deadline;
    lock.unlock();
    const IoResult result = state->write(request, deadline);
    lock.lock();
    state->writing = false;
    state->result = result;
    ++state->completed;
    state->changed.notify_all();
  }
}

IoResult HidrawWriter::Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) {
  const Deadline deadline = std::chrono::steady_clock::now() + std::max(timeout, std::chrono::milliseconds(0));
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  // A write that timed out earlier may still be inside the kernel: it is waited for within this time-out.
  if (!s.changed.wait_until(lock, deadline, [&] { return s.cancelled || !s.writing; }))
    return {IoStatus::TimedOut, 0};
  if (s.cancelled) return {IoStatus::Cancelled, 0};
  if (!thread_.joinable()) thread_ = std::thread([state = state_] {
    NameThisThread("hid-writer");
    Run(state);
  });

  s.request.assign(report.begin(), report.end());
  s.deadline = deadline;
  s.pending = true;
  const uint64_t id = ++s.submitted;
  s.changed.notify_all();
  const bool done = s.changed.wait_until(lock, deadline, [&] { return s.cancelled || s.completed >= id; });
  if (s.completed >= id) return s.result;
  s.pending = false;  // not handed to the kernel yet: it must not go out after we said it did not
  return {done ? IoStatus::Cancelled : IoStatus::TimedOut, 0};
}

void HidrawWriter::Cancel() {
  {
    std::lock_guard lock(state_->mutex);
    state_->cancelled = true;
  }
  state_->changed.notify_all();
}

}  // namespace tavlin::hid
