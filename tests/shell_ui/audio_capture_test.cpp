// The window's audio capture end to end with a stand-in companion: its frames travel from the watchdog's
// thread to the UI thread and on to the keyboard and the mouse, its bands to the keyboard, and half a
// second without frames empties what was queued.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "app/audio_capture.h"
#include "devices/device_driver.h"
#include "shell_test_env.h"

namespace tavlin::app {
namespace {

struct ListeningDriver : devices::UsbDeviceDriver {
  void FeedAudioLevels(std::span<const int32_t> levels) override { levelFeeds.emplace_back(levels.begin(), levels.end()); }
  void FeedAudioBands(std::span<const uint8_t> bands) override { bandFeeds.emplace_back(bands.begin(), bands.end()); }
  std::vector<std::vector<int32_t>> levelFeeds;
  std::vector<std::vector<uint8_t>> bandFeeds;
};

struct ListeningDevices : testing::FakeDeviceList {
  devices::AudioListeners listeners;
  devices::AudioListeners AudioListeners() override { return listeners; }
};

TEST(AudioCapture, TheCompanionsFramesAndBandsReachTheProductsAndQuietEmptiesTheQueue) {
  ListeningDriver keyboard;
  ListeningDriver mouse;
  ListeningDevices devices;
  devices.listeners = {{&keyboard}, &mouse};
  recorder::RecorderWatchdogOptions options;
  options.program = TAVLIN_SOURCE_DIR "/tests/shell_ui/data/fake_light_recorder.py";
  int startFailures = 0;
  WorkerSlots workers;
  AudioCapture capture(devices, [&] { ++startFailures; }, nullptr, options);
  ASSERT_TRUE(capture.Start(workers));

  // The bands come after the six frames.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !keyboard.bandFeeds.empty(); }, 10000));
  EXPECT_EQ(keyboard.bandFeeds.back(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // The fourth frame completed the first run: one feed, K[0] = (0 + 400) / 4; the mouse's starts at M[1].
  ASSERT_EQ(keyboard.levelFeeds.size(), 1u);
  EXPECT_EQ(keyboard.levelFeeds[0][0], 100);
  ASSERT_EQ(mouse.levelFeeds.size(), 1u);
  EXPECT_EQ(mouse.levelFeeds[0][0], 0);
  EXPECT_EQ(mouse.bandFeeds.size(), 0u);
  // Frames 4-6 wait for the frames after them, which never come.
  EXPECT_EQ(capture.feed().processor().queuedFrames(), 3u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return capture.feed().processor().queuedFrames() == 0; }, 5000));
  EXPECT_FALSE(capture.feed().audioReceived());

  EXPECT_EQ(workers.StopAll(), 0);
  EXPECT_EQ(startFailures, 0);
}

TEST(AudioCapture, ACompanionThatCannotStartIsReportedOnTheUiThread) {
  ListeningDevices devices;
  recorder::RecorderWatchdogOptions options;
  options.program = "/nonexistent/tavlin-light-recorder";
  int startFailures = 0;
  WorkerSlots workers;
  AudioCapture capture(devices, [&] { ++startFailures; }, nullptr, options);
  ASSERT_TRUE(capture.Start(workers));
  EXPECT_TRUE(QTest::qWaitFor([&] { return startFailures > 0; }, 5000));
  EXPECT_FALSE(capture.SendStyleColour(1, 0, 2));
  EXPECT_EQ(workers.StopAll(), 0);
}

}  // namespace
}  // namespace tavlin::app
