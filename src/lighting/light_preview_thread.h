// A device's light preview thread: runs the device's light passes, sleeping until the next one is
// due. A pass says how long to sleep; one that has nothing to animate (lights off, a still colour,
// the device away) asks to sleep until woken, and the owner wakes the thread whenever something the
// pass depends on changes. Stopping is bounded: the thread is signalled, woken and joined.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tavlin::lighting {

class LightPreviewThread {
 public:
  using Clock = std::chrono::steady_clock;
  // One pass; returns the time until the next, or nullopt to sleep until Wake.
  using Pass = std::function<std::optional<Clock::duration>()>;

  // `exitText` is logged when the thread ends.
  LightPreviewThread(Pass pass, std::string exitText);
  ~LightPreviewThread();
  LightPreviewThread(const LightPreviewThread&) = delete;
  LightPreviewThread& operator=(const LightPreviewThread&) = delete;

  // Starts the thread; a running one is stopped first, so the first pass runs at once.
  void Start();
  // Ends the thread and waits for it; nothing happens when none runs. Any thread but the preview
  // thread itself.
  void Stop();
  // The next pass runs now instead of when it was due.
  void Wake();
  bool Running() const;
  // Passes run since the thread was created.
  uint64_t PassCount() const;
  // The thread's name as tools show it; taken at the next Start.
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  void Run();

  Pass pass_;
  std::string exitText_;
  std::string name_ = "lights";
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by mutex_
  bool woken_ = false;     // guarded by mutex_
  uint64_t passes_ = 0;    // guarded by mutex_
  std::thread thread_;     // started and joined by the owner's thread
};

}  // namespace tavlin::lighting
