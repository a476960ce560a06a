#pragma once

// Turns the companion's spectrum frames into the light levels the keyboards and the mouse are fed.
//
// Each frame becomes a difference frame (how much each of the 500 values moved since the previous frame)
// with a flag: set when the frame is steady (no change) or clearly moving (a change of 100 or more), clear
// for a small flutter. A frame is used only when it and the three frames after it are all flagged; a run of
// four with any flutter in it is thrown away whole. A used frame updates 25 keyboard levels and 10 mouse
// levels, each the sum of four neighbouring values plus a quarter carried over; every third frame or so
// (the frame counter passing 2) the levels are due to be fed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace tavlin::lighting {

inline constexpr std::size_t kSpectrumValues = 500;
inline constexpr std::size_t kKeyboardAudioGroups = 25;
inline constexpr std::size_t kMouseAudioGroups = 10;

using SpectrumFrame = std::array<int32_t, kSpectrumValues>;

// What a due frame feeds: the keyboards get `keyboard` (K[0..24], then zeros); the mouse gets `mouse`
// (M[1..9], the keyboard levels 10-24, then zeros).
struct AudioLevelFeed {
  SpectrumFrame keyboard{};
  SpectrumFrame mouse{};
};

class SpectrumFrameProcessor {
 public:
  static constexpr std::size_t kRunLength = 4;
  static constexpr int64_t kFlutterBelow = 100;

  // One received frame (values past 500 are cut, missing ones read as 0). The levels to feed when this
  // frame made levels that are due; nothing otherwise.
  std::optional<AudioLevelFeed> OnFrame(std::span<const int32_t> values);
  // Nothing arrived for a while: the queued frames and flags are dropped.
  void EmptyQueues();

  int frameCounter() const { return frameCounter_; }
  std::size_t queuedFrames() const { return frames_.size(); }
  const std::array<int32_t, kKeyboardAudioGroups>& keyboardLevels() const { return keyboardLevels_; }
  const std::array<int32_t, kMouseAudioGroups>& mouseLevels() const { return mouseLevels_; }

 private:
  // The oldest queued difference frame when the run of four is all flagged; nothing otherwise.
  std::optional<SpectrumFrame> TakeSettledFrame();
  AudioLevelFeed UpdateLevels(const SpectrumFrame& difference);

  SpectrumFrame previous_{};
  std::deque<SpectrumFrame> frames_;
  std::deque<bool> flags_;
  std::array<int32_t, kKeyboardAudioGroups> keyboardLevels_{};
  std::array<int32_t, kMouseAudioGroups> mouseLevels_{};
  int frameCounter_ = 0;
};

}  // namespace tavlin::lighting
