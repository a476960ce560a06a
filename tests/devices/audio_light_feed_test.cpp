// Spectrum frames from the capture companion as the products hear them: which frames make light levels,
// what the keyboards and the mouse are fed and how often, the band values, and the half-second quiet
// that drops what was queued.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <vector>

#include "devices/audio_light_feed.h"
#include "devices/probe_driver.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using Frame = std::vector<int32_t>;

// A product that keeps everything it is fed.
struct ListeningDriver : ProbeDriver {
  void FeedAudioLevels(std::span<const int32_t> levels) override { levelFeeds.emplace_back(levels.begin(), levels.end()); }
  void FeedAudioBands(std::span<const uint8_t> bands) override { bandFeeds.emplace_back(bands.begin(), bands.end()); }
  std::vector<std::vector<int32_t>> levelFeeds;
  std::vector<std::vector<uint8_t>> bandFeeds;
};

// A frame of 500 values, `value` at the given positions and 0 elsewhere.
Frame FrameWith(std::initializer_list<std::size_t> positions, int32_t value) {
  Frame frame(500, 0);
  for (const std::size_t at : positions) frame[at] = value;
  return frame;
}

const Frame kSilent(500, 0);
const AudioLightFeed::Clock::time_point kStart{};

struct Listeners {
  ListeningDriver keyboard;
  ListeningDriver secondKeyboard;
  ListeningDriver mouse;
  AudioListeners All() { return {{&keyboard, &secondKeyboard}, &mouse}; }
};

void FeedAll(AudioLightFeed& feed, const std::vector<Frame>& frames, const AudioListeners& to) {
  for (const Frame& frame : frames) feed.OnSpectrumFrame(frame, to, kStart);
}

TEST(AudioLightFeed, OnlyRunsOfFourSteadyOrMovingFramesMakeLevels) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    // The keyboard's level feeds: K[0], K[1] of each.
    std::vector<std::array<int32_t, 2>> fed;
  };
  const Frame moved = FrameWith({0, 1, 2, 3}, 100);    // change 400 from silence: K[0] takes 400
  const Frame flutter = FrameWith({0}, 99);             // change 99 from silence
  const Frame flutterOnce = FrameWith({0}, 1);          // change 1
  Frame movedThenNudged = moved;
  movedThenNudged[4] = 1;                               // change 1 from `moved`
  const std::vector<Case> cases = {
      {"identical frames are processed", {kSilent, kSilent, kSilent, kSilent}, {{0, 0}}},
      {"three frames are not yet a run", {moved, moved, moved}, {}},
      {"a change of 100 is a move", {moved, moved, moved, moved}, {{100, 0}}},
      {"a change of 99 drops the whole run", {flutter, flutter, flutter, flutter}, {}},
      {"a change of 1 in the last frame drops the run",
       {moved, moved, moved, movedThenNudged}, {}},
      {"a dropped run leaves nothing queued",
       {flutterOnce, flutterOnce, flutterOnce, flutterOnce, flutterOnce, flutterOnce, flutterOnce}, {}},
      {"after a dropped run a fresh run of four is needed",
       {flutter, flutter, flutter, flutter, flutter, flutter, flutter, flutter}, {{0, 0}}},
      {"a quarter of the level carries over",
       {moved, moved, moved, moved, moved, moved, moved}, {{100, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    Listeners l;
    AudioLightFeed feed;
    FeedAll(feed, c.frames, l.All());
    ASSERT_EQ(l.keyboard.levelFeeds.size(), c.fed.size()) << c.name;
    for (std::size_t i = 0; i < c.fed.size(); ++i) {
      EXPECT_EQ(l.keyboard.levelFeeds[i][0], c.fed[i][0]) << c.name << " feed " << i;
      EXPECT_EQ(l.keyboard.levelFeeds[i][1], c.fed[i][1]) << c.name << " feed " << i;
    }
  }
}

TEST(AudioLightFeed, KeyboardsAndTheMouseGetTheirOwnBuffersOfFiveHundredLevels) {
  Listeners l;
  AudioLightFeed feed;
  // Group 1 (values 5-8) and group 12 (values 60-63) move; value 9 and 64 are outside their groups' four.
  const Frame loud = FrameWith({5, 6, 7, 8, 9, 60, 61, 62, 63, 64}, 200);
  FeedAll(feed, {loud, loud, loud, loud}, l.All());
  ASSERT_EQ(l.keyboard.levelFeeds.size(), 1u);
  std::vector<int32_t> keyboard(500, 0);
  keyboard[1] = 200;   // K[1] = (0 + 800) / 4
  keyboard[12] = 200;  // K[12]
  EXPECT_EQ(l.keyboard.levelFeeds[0], keyboard);
  // Both keyboards hear the same.
  EXPECT_EQ(l.secondKeyboard.levelFeeds, l.keyboard.levelFeeds);
  // The mouse's buffer starts at M[1]: M[1..9], then the keyboard levels 10-24, then zeros; 500 of them.
  std::vector<int32_t> mouse(500, 0);
  mouse[0] = 200;   // M[1]
  mouse[11] = 200;  // K[12]
  ASSERT_EQ(l.mouse.levelFeeds.size(), 1u);
  EXPECT_EQ(l.mouse.levelFeeds[0], mouse);
}

TEST(AudioLightFeed, LevelsAreFedEveryThirdProcessedFrameWithOrWithoutAMouse) {
  for (const bool withMouse : {true, false}) {
    Listeners l;
    AudioLightFeed feed;
    AudioListeners to = l.All();
    if (!withMouse) to.mouse = nullptr;
    // Four frames make the first run; from then on every frame is processed, and every third is fed.
    std::vector<Frame> frames(13, kSilent);
    FeedAll(feed, frames, to);
    EXPECT_EQ(l.keyboard.levelFeeds.size(), 4u) << withMouse;  // frames 4, 7, 10 and 13
    EXPECT_EQ(l.mouse.levelFeeds.size(), withMouse ? 4u : 0u);
    EXPECT_EQ(feed.processor().frameCounter(), 0) << withMouse;
  }
}

TEST(AudioLightFeed, AKeyboardListedTwiceIsFedOnce) {
  ListeningDriver keyboard;
  AudioLightFeed feed;
  FeedAll(feed, {kSilent, kSilent, kSilent, kSilent}, AudioListeners{{&keyboard, &keyboard}, nullptr});
  EXPECT_EQ(keyboard.levelFeeds.size(), 1u);
}

TEST(AudioLightFeed, ASwingAcrossTheWholeRangeIsAMoveAndLevelsDoNotWrap) {
  Listeners l;
  AudioLightFeed feed;
  const Frame low = FrameWith({0, 1, 2, 3}, std::numeric_limits<int32_t>::min());
  const Frame high = FrameWith({0, 1, 2, 3}, std::numeric_limits<int32_t>::max());
  FeedAll(feed, {low, high, high, high}, l.All());
  ASSERT_EQ(l.keyboard.levelFeeds.size(), 1u);
  // Every difference of the first frame saturates at the largest level; the sum is taken wide.
  EXPECT_EQ(l.keyboard.levelFeeds[0][0], std::numeric_limits<int32_t>::max());
}

TEST(AudioLightFeed, BandsGoToTheFirstKeyboardAsSixValues) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    std::vector<std::vector<uint8_t>> fed;
  };
  const std::vector<Case> cases = {
      {"six", {1, 2, 3, 4, 5, 6}, {{1, 2, 3, 4, 5, 6}}},
      {"longer blocks are cut", {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2, 3, 4, 5, 6}}},
      {"shorter blocks are filled with 0", {9, 8}, {{9, 8, 0, 0, 0, 0}}},
      {"an empty block is ignored", {}, {}},
  };
  for (const Case& c : cases) {
    Listeners l;
    AudioLightFeed feed;
    feed.OnBands(c.block, l.All());
    EXPECT_EQ(l.keyboard.bandFeeds, c.fed) << c.name;
    EXPECT_TRUE(l.secondKeyboard.bandFeeds.empty()) << c.name;
    EXPECT_TRUE(l.mouse.bandFeeds.empty()) << c.name;
  }
  AudioLightFeed feed;
  feed.OnBands(std::vector<uint8_t>{1, 2, 3, 4, 5, 6}, AudioListeners{});  // no keyboard: nothing to do
}

TEST(AudioLightFeed, HalfASecondWithoutFramesDropsWhatWasQueued) {
  for (const auto quiet : {400ms, 501ms}) {
    Listeners l;
    AudioLightFeed feed;
    const Frame moved = FrameWith({0, 1, 2, 3}, 100);
    // Three frames wait for the fourth of their run.
    for (int i = 0; i < 3; ++i) feed.OnSpectrumFrame(moved, l.All(), kStart);
    const bool stillWaiting = feed.EmptyQueuesWhenQuiet(kStart + quiet);
    feed.OnSpectrumFrame(moved, l.All(), kStart + quiet);
    if (quiet == 400ms) {
      EXPECT_TRUE(stillWaiting);
      ASSERT_EQ(l.keyboard.levelFeeds.size(), 1u);  // the run completed
      EXPECT_EQ(l.keyboard.levelFeeds[0][0], 100);
    } else {
      EXPECT_FALSE(stillWaiting);
      EXPECT_TRUE(l.keyboard.levelFeeds.empty());  // the run starts afresh
      EXPECT_EQ(feed.processor().queuedFrames(), 1u);
    }
  }
  AudioLightFeed idle;
  EXPECT_FALSE(idle.EmptyQueuesWhenQuiet(kStart + 10s));  // nothing received, nothing to wait for
  Listeners l;
  idle.OnSpectrumFrame({}, l.All(), kStart);  // an empty frame is no frame
  EXPECT_FALSE(idle.audioReceived());
}

}  // namespace
}  // namespace tavlin::devices::testing
