/*
 * Turns each received spectrum frame into a difference frame against the previous one and queues
 * it with a steady-or-moving flag. Queued frames are released only when four flagged frames are
 * queued; any flutter in the run empties both queues. A released frame updates the keyboard and
 * mouse group levels. OnFrame returns them only once the frame counter has passed 2, and then
 * restarts the counter.
 */
#include "lighting/spectrum_frames.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tavlin::lighting {
namespace {

constexpr std::size_t kValuesPerGroup = 5;
constexpr std::size_t kSummedPerGroup = 4;
constexpr int kDueAfterFrames = 2;

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A level keeps a quarter of what it was and takes the group's four values.
void UpdateGroups(std::span<int32_t> levels, const SpectrumFrame& difference) {
  for (std::size_t g = 0; g < levels.size(); ++g) {
    int64_t sum = levels[g];
    for (std::size_t i = 0; i < kSummedPerGroup; ++i) sum += difference[kValuesPerGroup * g + i];
    // The level becomes a quarter of itself plus group g's values at 5g to 5g+3, and the fifth
    // value is skipped. Example: level 40 with values 10, 20, 30 and 40 sums to 140 and gives 35.
    levels[g] = Saturate(sum / 4);
  }
}

}  // namespace

std::optional<AudioLevelFeed> SpectrumFrameProcessor::OnFrame(std::span<const int32_t> values) {
  ++frameCounter_;
  SpectrumFrame received{};
  std::copy_n(values.begin(), std::min(values.size(), received.size()), received.begin());
  SpectrumFrame difference{};
  // Summed wide: 500 differences of 32-bit values cannot overflow 64 bits, and a huge change must not
  // wrap into the flutter range.
  int64_t change = 0;
  for (std::size_t i = 0; i < kSpectrumValues; ++i) {
    // The subtraction is done in 64 bits so that even the two extremes of int32 fit. The stored
    // difference is clamped back to 32 bits, but the running total keeps the full amount.
    const int64_t moved = std::llabs(static_cast<int64_t>(received[i]) - previous_[i]);
    difference[i] = Saturate(moved);
    change += moved;
  }
  previous_ = received;
  frames_.push_back(difference);
  // The change is never negative, so the first test matches only exactly 0. Example: a total of 0
  // or 250 sets the flag, and 37 clears it.
  flags_.push_back(change <= 0 || change >= kFlutterBelow);

  const std::optional<SpectrumFrame> settled = TakeSettledFrame();
  if (!settled) return std::nullopt;
  AudioLevelFeed feed = UpdateLevels(*settled);
  // The levels advance on every settled frame, due or not, so a feed carries all settled frames
  // since the last one.
  if (frameCounter_ <= kDueAfterFrames) return std::nullopt;
  frameCounter_ = 0;
  return feed;
}

std::optional<SpectrumFrame> SpectrumFrameProcessor::TakeSettledFrame() {
  // Each settled frame pops one entry, leaving three. After a first run of four, every following
  // flagged frame therefore releases the frame queued three frames earlier.
  if (flags_.size() != kRunLength) return std::nullopt;
  const bool allSet = std::all_of(flags_.begin(), flags_.end(), [](bool flag) { return flag; });
  if (!allSet) {
    EmptyQueues();
    return std::nullopt;
  }
  SpectrumFrame oldest = frames_.front();
  frames_.pop_front();
  flags_.pop_front();
  return oldest;
}

AudioLevelFeed SpectrumFrameProcessor::UpdateLevels(const SpectrumFrame& difference) {
  UpdateGroups(keyboardLevels_, difference);
  UpdateGroups(mouseLevels_, difference);
  AudioLevelFeed feed;
  std::copy(keyboardLevels_.begin(), keyboardLevels_.end(), feed.keyboard.begin());
  // The mouse's buffer starts one value in: M[1..9], then the keyboard levels 10-24.
  SpectrumFrame shared = feed.keyboard;
  // The shared buffer is now M0-M9, then K10-K24, then zeros. Copying from index 1 puts M1 at
  // mouse index 0 and K10 at index 9, and the last mouse value stays 0.
  std::copy(mouseLevels_.begin(), mouseLevels_.end(), shared.begin());
  std::copy(shared.begin() + 1, shared.end(), feed.mouse.begin());
  return feed;
}

void SpectrumFrameProcessor::EmptyQueues() {
  frames_.clear();
  flags_.clear();
}

}  // namespace tavlin::lighting
