// What the audio subsystem feeds the keyboard's sound-driven light modes: the 25 latest spectrum levels
// (mode 29's visualisations) and six band values (mode 30 shows the first three as a colour). The
// audio side feeds from its own thread; the preview thread takes what was fed, so the store is locked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "lighting/light_colour.h"

namespace tavlin::lighting::keyboard {

inline constexpr std::size_t kAudioLevelCount = 25;
inline constexpr std::size_t kAudioBandCount = 6;
using AudioLevels = std::array<int32_t, kAudioLevelCount>;

// Division rounding towards minus infinity, as the visualisations' scales are drawn.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// How loud a level looks to the visualisations: 600 for silence, 0 at level 2000, below 0 beyond. The
// capped value shows anything louder than 2000 as 500.
int64_t AudioValue(int32_t level);
int64_t CappedAudioValue(int32_t level);

class KeyboardAudioInput {
 public:
  // Loudness summed over the fed frames that starts one beat ripple.
  static constexpr int64_t kBeatThreshold = 71;

  // Any thread. Keeps the first 25 levels (missing ones read as 0). With `countBeats` (the beat
  // ripple is showing) the levels are taken at once instead and their loudness is summed; each time
  // the sum reaches kBeatThreshold a ripple is due.
  void FeedAudioLevels(std::span<const int32_t> levels, bool countBeats);
  // Any thread. Keeps the first six band values (missing ones read as 0).
  void FeedAudioBands(std::span<const uint8_t> bands);

  // Preview thread: the levels fed since the last call (0 once taken).
  AudioLevels TakeLevels();
  // Preview thread: the ripples due since the last call.
  uint32_t TakeBeats();
  // The first three band values as red, green and blue.
  Rgb BandColour() const;
  // Starts counting beats afresh (a new light mode).
  void ResetBeats();

 private:
  mutable std::mutex mutex_;
  AudioLevels levels_{};                                 // guarded by mutex_
  std::array<uint8_t, kAudioBandCount> bands_{};         // guarded by mutex_
  int64_t beatSum_ = 0;                                  // guarded by mutex_
  uint32_t beatsDue_ = 0;                                // guarded by mutex_
};

}  // namespace tavlin::lighting::keyboard
