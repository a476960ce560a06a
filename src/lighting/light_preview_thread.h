// A device's light thread: runs the device's light passes and shows their result one frame at a time.
// A pass says how long until the next; the thread sleeps until the later of that and the next frame
// (FrameInterval), then runs every pass that fell due meanwhile, each as of its own time, so a frame
// shows what the passes one by one would have shown at that moment. A pass that has nothing to animate
// (lights off, a still colour, the device away, nobody looking) asks to sleep until woken, and the owner
// wakes the thread whenever something the pass depends on changes. After each frame's passes the frame
// hook runs on the thread (a device that streams sends the frame there). Stopping is bounded: the
// thread is signalled, woken and joined.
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
  // One pass; returns the time until the next, or nullopt to sleep until Wake. It reads its time
  // with LightNowMs().
  using Pass = std::function<std::optional<Clock::duration>()>;
  // Runs after the passes of a frame.
  using FrameHook = std::function<void()>;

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
  // Set before Start.
  void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

 private:
  void Run();

  Pass pass_;
  std::string exitText_;
  std::string name_ = "lights";
  FrameHook frameHook_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by mutex_
  bool woken_ = false;     // guarded by mutex_
  uint64_t passes_ = 0;    // guarded by mutex_
  std::thread thread_;     // started and joined by the owner's thread
};

}  // namespace tavlin::lighting
