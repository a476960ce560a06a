// The preview thread: passes at the pace they ask for, a wake runs one at once, stopping is bounded.
#include "lighting/light_preview_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tavlin::lighting {
namespace {

using namespace std::chrono_literals;

// Counts passes and lets the test wait for a number of them.
struct PassCounter {
  std::mutex mutex;
  std::condition_variable changed;
  int passes = 0;
  std::optional<LightPreviewThread::Clock::duration> next;

  std::optional<LightPreviewThread::Clock::duration> Pass() {
    std::lock_guard lock(mutex);
    ++passes;
    changed.notify_all();
    return next;
  }
  bool WaitFor(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return passes >= count; });
  }
  int Count() {
    std::lock_guard lock(mutex);
    return passes;
  }
};

TEST(LightPreviewThread, ASleepingThreadRunsOnePassPerWake) {
  PassCounter counter;
  LightPreviewThread thread([&] { return counter.Pass(); }, "test preview ended");
  thread.Start();
  ASSERT_TRUE(counter.WaitFor(1));
  for (int wake = 2; wake <= 5; ++wake) {
    thread.Wake();
    ASSERT_TRUE(counter.WaitFor(wake));
  }
  thread.Stop();
  EXPECT_FALSE(thread.Running());
  // A thread that waits for nothing but a wake has run exactly the passes it was woken for.
  EXPECT_EQ(counter.Count(), 5);
}

TEST(LightPreviewThread, PassesKeepComingAtTheirPace) {
  PassCounter counter;
  counter.next = 1ms;
  LightPreviewThread thread([&] { return counter.Pass(); }, "test preview ended");
  thread.Start();
  ASSERT_TRUE(counter.WaitFor(20));
}

TEST(LightPreviewThread, StopEndsALongSleepAndRestartRunsAgain) {
  PassCounter counter;
  counter.next = std::chrono::hours(1);
  LightPreviewThread thread([&] { return counter.Pass(); }, "test preview ended");
  thread.Start();
  ASSERT_TRUE(counter.WaitFor(1));
  thread.Stop();  // returns although the next pass is an hour away
  EXPECT_FALSE(thread.Running());
  thread.Start();
  ASSERT_TRUE(counter.WaitFor(2));
  EXPECT_TRUE(thread.Running());
  thread.Start();  // a restart stops the running thread first
  ASSERT_TRUE(counter.WaitFor(3));
  EXPECT_GE(thread.PassCount(), 2u);
}  // the destructor stops the running thread

}  // namespace
}  // namespace tavlin::lighting
