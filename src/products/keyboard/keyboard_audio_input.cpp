/*
 * Turns raw audio levels into the loudness scale the visualisations draw, and keeps what the audio
 * thread last fed under one mutex until the preview thread takes it. Fed levels either wait for
 * TakeLevels or, while beats are counted, are folded into a running loudness sum whose threshold
 * crossings TakeBeats drains.
 */
#include "products/keyboard/keyboard_audio_input.h"

#include <algorithm>
#include <utility>

namespace tavlin::lighting::keyboard {
namespace {

constexpr int64_t kSilentValue = 600;
constexpr int64_t kFullLevel = 2000;
constexpr int64_t kCappedValue = 500;

}  // namespace

// Level 1000 gives 600 - 300 = 300 and level 3000 gives -300; FloorDiv keeps negative products
// rounding down.
int64_t AudioValue(int32_t level) { return kSilentValue - FloorDiv(kSilentValue * level, kFullLevel); }

int64_t CappedAudioValue(int32_t level) {
  const int64_t value = AudioValue(level);
  return value < 0 ? kCappedValue : value;
}

void KeyboardAudioInput::FeedAudioLevels(std::span<const int32_t> levels, bool countBeats) {
  AudioLevels fed{};
  std::copy_n(levels.begin(), std::min(levels.size(), fed.size()), fed.begin());
  std::lock_guard lock(mutex_);
  if (!countBeats) {
    levels_ = fed;
    return;
  }
  levels_.fill(0);
  int64_t total = 0;
  for (const int32_t level : fed) total += CappedAudioValue(level);
  const int64_t average = total / static_cast<int64_t>(fed.size());
  // Adds up to 25, scaled by loudness: an average of 600 (silence) adds 0 and an average of 0 adds
  // 25, so three such frames (75) reach the threshold of 71.
  beatSum_ += static_cast<int64_t>(kAudioLevelCount) - static_cast<int64_t>(kAudioLevelCount) * average / kSilentValue;
  if (beatSum_ >= kBeatThreshold) {
    beatSum_ = 0;
    ++beatsDue_;
  }
}

void KeyboardAudioInput::FeedAudioBands(std::span<const uint8_t> bands) {
  std::array<uint8_t, kAudioBandCount> fed{};
  std::copy_n(bands.begin(), std::min(bands.size(), fed.size()), fed.begin());
  std::lock_guard lock(mutex_);
  bands_ = fed;
}

AudioLevels KeyboardAudioInput::TakeLevels() {
  std::lock_guard lock(mutex_);
  return std::exchange(levels_, AudioLevels{});
}

uint32_t KeyboardAudioInput::TakeBeats() {
  std::lock_guard lock(mutex_);
  return std::exchange(beatsDue_, 0u);
}

Rgb KeyboardAudioInput::BandColour() const {
  std::lock_guard lock(mutex_);
  return Rgb{bands_[0], bands_[1], bands_[2]};
}

void KeyboardAudioInput::ResetBeats() {
  std::lock_guard lock(mutex_);
  beatSum_ = 0;
  beatsDue_ = 0;
}

}  // namespace tavlin::lighting::keyboard
