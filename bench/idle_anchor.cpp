// The reference the whole-program idle bench (scripts/bench-idle) measures Tavlin against: the light
// timing of the original design, ten threads that each wake every millisecond to count a tick and
// look whether a step is due. Runs until killed, or for the seconds given as its argument. Built
// and run by scripts/bench-idle, measured from the outside like the program.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  constexpr int kThreads = 10;
  constexpr auto kTick = std::chrono::milliseconds(1);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  // Each thread has an exit event of its own.
  struct ExitEvent {
    std::mutex mutex;
    std::condition_variable signalled;
    bool set = false;
  };
  std::vector<ExitEvent> events(kThreads);
  std::atomic<unsigned long> steps{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      pthread_setname_np(pthread_self(), "anchor");
      ExitEvent& event = events[static_cast<std::size_t>(t)];
      unsigned ticks = 0;
      const unsigned threshold = 2 + static_cast<unsigned>(t % 4);
      std::unique_lock lock(event.mutex);
      // A 1 ms wait on the exit event that times out is one tick.
      while (!event.signalled.wait_for(lock, kTick, [&] { return event.set; })) {
        if (++ticks >= threshold) {
          ticks = 0;
          steps.fetch_add(1, std::memory_order_relaxed);
        }
      }
    });
  }
  if (seconds > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  } else {
    for (;;) pause();
  }
  for (ExitEvent& event : events) {
    std::lock_guard lock(event.mutex);
    event.set = true;
    event.signalled.notify_all();
  }
  for (std::thread& thread : threads) thread.join();
  std::printf("%lu steps\n", steps.load());
  return 0;
}
