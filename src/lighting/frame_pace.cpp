/*
 * Keeps one program-wide frame rate in an atomic. It runs light passes by advancing a due time by
 * whatever each pass asks for, until that time passes now.
 */
#include "lighting/frame_pace.h"

#include <algorithm>
#include <atomic>

#include "lighting/light_clock.h"

namespace tavlin::lighting {

namespace {
std::atomic<int> framesPerSecond{kDefaultFramesPerSecond};
constexpr std::chrono::seconds kLongestBacklog{1};
// A pass that asks for no time at all still moves the clock on, so a frame always ends.
constexpr std::chrono::milliseconds kShortestPass{1};
}  // namespace

void SetFramesPerSecond(int value) { framesPerSecond.store(std::clamp(value, 1, kMostFramesPerSecond)); }

int FramesPerSecond() { return framesPerSecond.load(); }

std::chrono::steady_clock::duration FrameInterval() {
  // 20 frames a second gives 50 ms; 30 gives 1/30 s, truncated to steady_clock ticks.
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
         FramesPerSecond();
}

DuePasses RunDuePasses(const LightPass& pass, std::chrono::steady_clock::time_point due,
                       std::chrono::steady_clock::time_point now) {
  if (now - due > kLongestBacklog) due = now;
  DuePasses result;
  do {
    std::optional<std::chrono::steady_clock::duration> after;
    {
      // The PassTime lives only for the call, so LightNowMs reads `due` inside the pass and the
      // real clock after it.
      const PassTime at(due);
      after = pass();
    }
    ++result.run;
    if (!after) return result;
    // For due 0, now 120 ms and passes asking 50 ms each: passes run at 0, 50 and 100, next is 150
    // and run is 3.
    due += std::max<std::chrono::steady_clock::duration>(*after, kShortestPass);
  } while (due <= now);
  result.next = due;
  return result;
}

}  // namespace tavlin::lighting
