// The capture companion for real: started, watched and stopped by the watchdog as the program does it,
// capturing a private PipeWire's default output while the test plays a tone, then noise, then nothing;
// its frames fed on to a keyboard on the simulator in the sound mode.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "devices/audio_light_feed.h"
#include "keyboard/keyboard_fixture.h"
#include "private_pipewire.h"
#include "products/keyboard/keyboard_effects_engine.h"
#include "recorder/recorder_watchdog.h"
#include "spectrum_analyser.h"

namespace tavlin::recorder {
namespace {

using namespace std::chrono_literals;

// Messages from the watchdog's thread, taken by the test in arrival order.
class Inbox {
 public:
  void Put(const Message& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    arrived_.notify_all();
  }
  // The next message, waiting up to `limit`.
  std::optional<Message> Take(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, limit, [&] { return !messages_.empty(); })) return std::nullopt;
    Message message = std::move(messages_.front());
    messages_.pop_front();
    return message;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> messages_;
};

// The watchdog on its own thread, as the program's audio capture worker runs it.
struct RunningWatchdog {
  explicit RunningWatchdog(RecorderWatchdogOptions options = {})
      : watchdog(std::move(options), [this](const Message& message) { inbox.Put(message); },
                 [this] {
                   std::lock_guard lock(failedMutex);
                   ++startFailures;
                   failed.notify_all();
                 }) {
    thread = std::thread([this] { watchdog.Run(stopFd); });
  }
  ~RunningWatchdog() { Stop(); }
  void Stop() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stopFd, &one, sizeof one);
    if (thread.joinable()) thread.join();
  }
  bool WaitForStartFailure() {
    std::unique_lock lock(failedMutex);
    return failed.wait_for(lock, 10s, [&] { return startFailures > 0; });
  }

  int stopFd = eventfd(0, EFD_CLOEXEC);
  Inbox inbox;
  std::mutex failedMutex;
  std::condition_variable failed;
  int startFailures = 0;
  RecorderWatchdog watchdog;
  std::thread thread;
};

// Waits until the companion reports having carried out `commands`, in order (other messages are passed
// over); false when they do not come within 10 s.
bool CommandsDone(Inbox& inbox, const std::vector<int32_t>& commands) {
  std::size_t next = 0;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (next < commands.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const std::optional<Message> message = inbox.Take(left);
    if (!message) return false;
    if (message->kind != static_cast<uint32_t>(MessageKind::kCommandDone)) continue;
    const std::vector<int32_t> done = Int32Values(message->payload, 1);
    if (!done.empty() && done[0] == commands[next]) ++next;
  }
  return true;
}

bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

TEST(CompanionWatchdog, AKilledCompanionIsStartedAgainAndToldToCaptureAndShutdownLeavesNone) {
  RunningWatchdog w;
  ASSERT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  const pid_t first = w.watchdog.companionPid();
  ASSERT_GT(first, 0);
  ASSERT_EQ(kill(first, SIGKILL), 0);
  ASSERT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  const pid_t second = w.watchdog.companionPid();
  EXPECT_GT(second, 0);
  EXPECT_NE(second, first);
  EXPECT_TRUE(Gone(first));  // collected, not left a zombie
  // Commands reach the running companion.
  EXPECT_TRUE(w.watchdog.SendCommand(kResetAnalysis));
  EXPECT_TRUE(CommandsDone(w.inbox, {kResetAnalysis}));

  w.Stop();
  EXPECT_EQ(w.watchdog.companionPid(), 0);
  EXPECT_TRUE(Gone(second));
  EXPECT_FALSE(w.watchdog.SendCommand(kResetAnalysis));
  EXPECT_EQ(w.startFailures, 0);
}

TEST(CompanionWatchdog, ACompanionThatCannotStartIsReportedOnceAndTriedAgain) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("tavlin-companion-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  RecorderWatchdogOptions options;
  options.program = folder / kCompanionName;
  options.restartDelay = 20ms;
  RunningWatchdog w(options);
  ASSERT_TRUE(w.WaitForStartFailure());
  EXPECT_FALSE(w.watchdog.SendCommand(kResetAnalysis));
  // The companion appears: the next pass starts it.
  std::filesystem::copy_file(CompanionBesideExecutable(), options.program);
  EXPECT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  w.Stop();
  EXPECT_EQ(w.startFailures, 1);
  std::filesystem::remove_all(folder);
}

// ---- for real -----------------------------------------------------------------------------------------

constexpr double kToneHertz = 1500.0;  // exactly bin 64: spectrum value 63

std::vector<float> Sound(double seconds, const std::function<double(double)>& sample) {
  const std::size_t frames = static_cast<std::size_t>(seconds * SpectrumAnalyser::kRate);
  std::vector<float> interleaved(2 * frames);
  for (std::size_t i = 0; i < frames; ++i)
    interleaved[2 * i] = interleaved[2 * i + 1] =
        static_cast<float>(sample(static_cast<double>(i) / SpectrumAnalyser::kRate));
  return interleaved;
}

// The spectrum frames waiting in the inbox, once it has been quiet for 300 ms (the end of what is playing
// reaches the companion a little later than the player's last write).
std::vector<std::vector<int32_t>> FramesReceived(Inbox& inbox) {
  std::vector<std::vector<int32_t>> frames;
  while (const std::optional<Message> message = inbox.Take(300ms))
    if (message->kind == static_cast<uint32_t>(MessageKind::kSpectrumFrame))
      frames.push_back(Int32Values(message->payload, kSpectrumValueCount));
  return frames;
}

std::size_t Loudest(const std::vector<int32_t>& frame) {
  return static_cast<std::size_t>(std::max_element(frame.begin(), frame.end()) - frame.begin());
}

class CompanionForReal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pipewire_ = std::make_unique<tavlin::testing::PrivatePipeWire>(); }
  static void TearDownTestSuite() { pipewire_.reset(); }
  void SetUp() override {
    if (!pipewire_->error().empty()) GTEST_SKIP() << "no private PipeWire: " << pipewire_->error();
  }
  static std::unique_ptr<tavlin::testing::PrivatePipeWire> pipewire_;
};

std::unique_ptr<tavlin::testing::PrivatePipeWire> CompanionForReal::pipewire_;

TEST_F(CompanionForReal, ToneAndNoiseShowInTheirBinsAndNothingPlayingSendsNothing) {
  RunningWatchdog w;
  ASSERT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  // Before anything plays, and while the stream is being linked, nothing is sent.
  EXPECT_TRUE(FramesReceived(w.inbox).empty());

  {
    tavlin::testing::PrivatePipeWire::Player player;
    ASSERT_TRUE(player.Write(Sound(2.0, [](double t) { return 0.5 * std::sin(2.0 * std::numbers::pi * kToneHertz * t); })));
  }
  const auto tone = FramesReceived(w.inbox);
  ASSERT_GE(tone.size(), 20u) << "the tone was not captured";
  const std::size_t toneIndex = SpectrumAnalyser::ValueIndexOf(kToneHertz);
  const auto inToneBin = std::count_if(tone.begin(), tone.end(), [&](const auto& f) { return Loudest(f) == toneIndex; });
  EXPECT_GE(inToneBin * 10, static_cast<long>(tone.size()) * 9) << inToneBin << " of " << tone.size();
  // A frame cut by a scheduling hiccup under load smears the tone; the median frame is a clean one.
  std::vector<std::vector<int32_t>> byTone = tone;
  std::sort(byTone.begin(), byTone.end(), [&](const auto& a, const auto& b) { return a[toneIndex] < b[toneIndex]; });
  const auto& middle = byTone[byTone.size() / 2];
  EXPECT_NEAR(middle[toneIndex], 16383, 16383 * 0.1);
  EXPECT_LT(middle[toneIndex + 20], middle[toneIndex] / 100);
  EXPECT_LT(middle[toneIndex - 20], middle[toneIndex] / 100);

  std::mt19937 random(11);
  std::uniform_real_distribution<double> noise(-0.9, 0.9);
  {
    tavlin::testing::PrivatePipeWire::Player player;
    ASSERT_TRUE(player.Write(Sound(2.0, [&](double) { return noise(random); })));
  }
  const auto noisy = FramesReceived(w.inbox);
  ASSERT_GE(noisy.size(), 20u) << "the noise was not captured";
  const auto& spread = noisy[noisy.size() / 2];
  EXPECT_GT(std::count_if(spread.begin(), spread.end(), [](int32_t v) { return v > 100; }), 400);

  // Nothing plays any more: no frame for a whole second.
  EXPECT_FALSE(w.inbox.Take(1000ms).has_value());
}

TEST_F(CompanionForReal, TheKeyboardsSoundModeLightsWithNoiseAndGoesDarkInSilence) {
  using namespace devices;
  using namespace devices::testing;
  KeyboardFixture f(sim::Connection::Cable);
  auto engine = std::make_shared<KeyboardEffectsEngine>(f.driver->lightState());
  f.driver->SetLightEffects(engine);
  KeyboardProfile profile;
  profile.light = PadLight(KeyboardDriver::kModeAudioLevels, 4, 2, 0, 0, 0, 0);
  f.WriteProfile(profile);
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  // Vertical bars, red foreground on black.
  profiles::AudioLightRecord bars;
  bars.fgRed = 250;
  bars.colorType = 1;
  f.driver->SetAudioLightSettings(bars);
  ASSERT_TRUE(f.driver->WantsLightTick());
  const std::size_t frameBytes = 3 * f.KeyPositionCount();
  // One pass of the keyboard's preview and one streaming tick: how many bytes of the frame the keyboard
  // received are lit.
  const auto litBytes = [&] {
    engine->Step(f.driver->LightSettings(), f.driver->AudioLightSettings(), f.driver->lightState());
    f.driver->TickLights();
    const std::vector<uint8_t> frame = f.keyboard().ReadMemory(sim::Region::LightFrame, 0, frameBytes);
    return std::count_if(frame.begin(), frame.end(), [](uint8_t b) { return b != 0; });
  };

  RunningWatchdog w;
  ASSERT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  std::mt19937 random(5);
  std::uniform_real_distribution<double> noise(-0.9, 0.9);
  {
    tavlin::testing::PrivatePipeWire::Player player;
    ASSERT_TRUE(player.Write(Sound(2.0, [&](double) { return noise(random); })));
  }
  AudioLightFeed feed;
  const AudioListeners listeners{{f.driver.get()}, nullptr};
  long mostLit = 0;
  int32_t loudest = 0;
  const auto frames = FramesReceived(w.inbox);
  ASSERT_GE(frames.size(), 20u);
  for (const auto& frame : frames) {
    feed.OnSpectrumFrame(frame, listeners, AudioLightFeed::Clock::now());
    const auto& levels = feed.processor().keyboardLevels();
    loudest = std::max(loudest, *std::max_element(levels.begin(), levels.end()));
    mostLit = std::max<long>(mostLit, litBytes());
  }
  EXPECT_GT(loudest, 300) << "noise should move the levels";
  EXPECT_GT(mostLit, 10) << "the keyboard should light with the noise";
  // Silence: no more frames; the bars fall until the keyboard is dark.
  long lit = mostLit;
  for (int pass = 0; pass < 100 && lit > 0; ++pass) lit = litBytes();
  EXPECT_EQ(lit, 0);
}

// Last of the suite: the server it leaves is a restarted one.
TEST_F(CompanionForReal, CaptureComesBackAfterPipeWireRestarts) {
  RunningWatchdog w;
  ASSERT_TRUE(CommandsDone(w.inbox, {kHello, kResetAnalysis, kCaptureOn}));
  ASSERT_EQ(pipewire_->RestartServer(), "");
  // The same companion makes its stream again once the server is back (after 1 s, then 2 s, ...).
  std::vector<std::vector<int32_t>> tone;
  for (int attempt = 0; attempt < 6 && tone.size() < 10; ++attempt) {
    {
      tavlin::testing::PrivatePipeWire::Player player;
      ASSERT_TRUE(player.Write(Sound(2.0, [](double t) { return 0.5 * std::sin(2.0 * std::numbers::pi * kToneHertz * t); })));
    }
    tone = FramesReceived(w.inbox);
  }
  ASSERT_GE(tone.size(), 10u) << "nothing captured after the restart";
  EXPECT_EQ(Loudest(tone[tone.size() / 2]), SpectrumAnalyser::ValueIndexOf(kToneHertz));
}

}  // namespace
}  // namespace tavlin::recorder
