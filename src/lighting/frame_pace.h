// How often a light thread shows a frame: the passes that fall due between two frames run together,
// each as of its own time (PassTime), and the thread sleeps until the later of the next pass and the
// next frame. The eye and the devices take no more than 30 frames a second; the program's default is
// the devices' 50 ms light tick, and a user may ask for fewer (tavlin.conf, lights/framesPerSecond).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tavlin::lighting {

inline constexpr int kMostFramesPerSecond = 30;
inline constexpr int kDefaultFramesPerSecond = 20;

// For every light thread of the program; clamped to 1 … kMostFramesPerSecond. Any thread.
void SetFramesPerSecond(int framesPerSecond);
int FramesPerSecond();
std::chrono::steady_clock::duration FrameInterval();

// One light pass: the time until the next, nullopt when nothing moves until something wakes the thread.
using LightPass = std::function<std::optional<std::chrono::steady_clock::duration>()>;

struct DuePasses {
  // When the next pass falls due; nullopt when the last pass rests.
  std::optional<std::chrono::steady_clock::time_point> next;
  uint64_t run = 0;
};

// Runs `pass` at `due` and at every later time it falls due up to `now`, each under a PassTime of its own
// time; at least one pass runs. A backlog of more than a second (a thread held up) is dropped: the passes
// go on from `now`.
DuePasses RunDuePasses(const LightPass& pass, std::chrono::steady_clock::time_point due,
                       std::chrono::steady_clock::time_point now);

}  // namespace tavlin::lighting
