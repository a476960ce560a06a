// The headset's sound page offers the equaliser as soon as the sound server has the headset's sink,
// however late that is after the headset was found (a session manager slow at login).

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "audio/pipewire_equaliser.h"
#include "headset/headset_fixture.h"
#include "headset/linux_audio_library.h"
#include "private_pipewire.h"

namespace tavlin::headset::testing {
namespace {

using audio::testing::PrivatePipewire;

constexpr int kCard = PrivatePipewire::kHeadsetCard + 2;  // the server has no sink for it at first

struct ShownSoundPage final : SoundPageControls {
  void ShowAvailability(const AudioAvailability& availability) override { shown = availability; }
  std::optional<AudioAvailability> shown;
};

// The UI thread's queue: other threads post, the test runs what came.
class UiQueue {
 public:
  void Post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
  }
  // Runs the next task; false when none came before the deadline.
  bool RunNext(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

TEST(HeadsetEqualiserAvailability, TheSoundPageOffersTheEqualiserOnceTheHeadsetsSinkAppears) {
  PrivatePipewire server;
  if (!server.failure().empty()) GTEST_SKIP() << "no private PipeWire server: " << server.failure();
  UiQueue ui;
  ShownSoundPage page;
  HeadsetFixture f;
  f.library = [] {
    LinuxAudioParts parts;
    parts.findCard = [] { return std::optional<int>(kCard); };
    parts.makeEqualiser = [](int card) -> std::unique_ptr<audio::Equaliser> {
      return std::make_unique<audio::PipewireEqualiser>(audio::HeadsetSinkSelector{std::to_string(card)},
                                                         std::chrono::seconds(5));
    };
    return std::make_unique<LinuxAudioLibrary>(std::move(parts));
  };
  devices::DriverLinks links;
  links.post = [&ui](std::function<void()> task) { ui.Post(std::move(task)); };
  f.driver->SetLinks(std::move(links));
  f.driver->SetSoundPages(&page, nullptr);
  f.driver->InitialSync();
  ASSERT_TRUE(page.shown.has_value());
  EXPECT_FALSE(page.shown->equaliser) << "no sink, no equaliser";

  ASSERT_EQ(server.AddSink(kCard, "tavlin-test-slow-headset"), "");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!page.shown->equaliser && ui.RunNext(deadline)) {
  }
  EXPECT_TRUE(page.shown->equaliser) << "the page still has the equaliser greyed";
  f.driver->SetSoundPages(nullptr, nullptr);
}

}  // namespace
}  // namespace tavlin::headset::testing
