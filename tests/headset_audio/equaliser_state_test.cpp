// The equaliser's switch and bands outlive the program: the next run's chain starts from them.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "audio/equaliser_state_file.h"
#include "headset/linux_audio_library.h"

namespace tavlin::headset {
namespace {

// Remembers what the chain was started and driven with.
class RecordingEqualiser final : public audio::Equaliser {
 public:
  // Holds a reference to the fixture's log, which lives as long as the fixture and so outlives
  // every library a test makes.
  explicit RecordingEqualiser(std::vector<audio::EqualiserSettings>& log) : log_(log) {}
  // Start and Apply both append, so the log holds the starting settings followed by each later
  // change; the tests read it right after Run, when only the start is in it.
  bool Start(const audio::EqualiserSettings& settings) override {
    log_.push_back(settings);
    return true;
  }
  bool Apply(const audio::EqualiserSettings& settings) override {
    log_.push_back(settings);
    return true;
  }
  // Always reports running, so the library always sees an equaliser in place.
  bool Running() const override { return true; }

 private:
  std::vector<audio::EqualiserSettings>& log_;
};

// Waits until the state file reads as `wanted`, woken by every file made or renamed in its folder;
// false when it does not within `limit`.
bool WaitForFile(const std::filesystem::path& file, const std::function<bool(const audio::EqualiserSettings&)>& wanted,
                 std::chrono::seconds limit) {
  // The folder must exist before inotify can watch it, and the library may not have made it yet.
  std::filesystem::create_directories(file.parent_path());
  // Non-blocking, so the drain loop below stops once the queue is empty instead of waiting for
  // another event.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // IN_MOVED_TO catches a file written elsewhere and renamed into place, IN_CLOSE_WRITE one
  // written in place.
  if (watch < 0 || inotify_add_watch(watch, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool found = false;
  // The file is read before any wait, so settings already on disk need no event.
  while (!(found = wanted(audio::ReadEqualiserSettings(file)))) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{watch, POLLIN, 0};
    // Waits for at most the time left; a time-out or an error ends the loop with found still
    // false.
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    alignas(inotify_event) char buffer[4096];
    // The events are drained and ignored: any change in the folder, even to another file, only
    // triggers the next read.
    while (read(watch, buffer, sizeof buffer) > 0) {
    }
  }
  close(watch);
  return found;
}

class EqualiserStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs a trailing XXXXXX in a writable buffer and replaces it in place, so pattern
    // then names the folder it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-eq-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // One run of the program: the library over the state file, the headset present.
  std::unique_ptr<LinuxAudioLibrary> Run() {
    LinuxAudioParts parts;
    parts.findCard = [] { return std::optional<int>(1); };
    // Every run logs into the same started_, which is why the tests clear it between runs.
    parts.makeEqualiser = [this](int) { return std::make_unique<RecordingEqualiser>(started_); };
    parts.equaliserStateFile = File();
    auto library = std::make_unique<LinuxAudioLibrary>(std::move(parts));
    // The tests expect exactly one started settings in the log once this returns.
    library->CreateDeviceList();
    return library;
  }
  // The int's bytes go at the start of the buffer and are set on output device 0; the return is
  // the library's code, 0 on success.
  static int Set(LinuxAudioLibrary& library, std::string_view property, int32_t value) {
    PropertyBuffer buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    return library.PropertyControl(library.GetDeviceById(AudioFlow::Output, 0), property, buffer, nullptr,
                                   PropertyOp::Set);
  }
  std::filesystem::path File() const { return folder_ / "HD" / "equaliser-state.json"; }

  std::filesystem::path folder_;
  std::vector<audio::EqualiserSettings> started_;
};

TEST_F(EqualiserStateTest, TheNextRunStartsTheChainFromTheLastValues) {
  {
    auto first = Run();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_FALSE(started_.back().enabled) << "no earlier run: off and flat";
    ASSERT_EQ(Set(*first, "Enable_EQ_GFX", 1), 0);
    ASSERT_EQ(Set(*first, "EQ_Slider1", 18), 0);
    ASSERT_EQ(Set(*first, "EQ_Slider10", -13), 0);
  }
  started_.clear();
  auto second = Run();
  ASSERT_EQ(started_.size(), 1u);
  const audio::EqualiserSettings& restored = started_.front();
  EXPECT_TRUE(restored.enabled);
  // EQ_Slider1 is values[0] and EQ_Slider10 is values[9].
  EXPECT_EQ(restored.values, (std::array<int, 10>{18, 0, 0, 0, 0, 0, 0, 0, 0, -13}));
}

TEST_F(EqualiserStateTest, ABadFileStartsFlatAndIsLeftAloneUntilAChange) {
  std::filesystem::create_directories(File().parent_path());
  const std::string bad = "{ \"enabled\": true, \"bands\": [1, 2, 3] }";  // three bands, not ten
  std::ofstream(File()) << bad;
  {
    auto run = Run();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_FALSE(started_.front().enabled);
    EXPECT_EQ(started_.front().values, (std::array<int, 10>{}));
  }
  std::ifstream kept(File());
  // The rejected file is still byte for byte what was written, so a run without changes wrote
  // nothing.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bad) << "nothing changed, nothing written";

  {
    auto run = Run();
    ASSERT_EQ(Set(*run, "EQ_Slider4", 7), 0);
  }
  // EQ_Slider4 lands in values[3], read once this run's library is gone.
  EXPECT_EQ(audio::ReadEqualiserSettings(File()).values[3], 7);
}

TEST_F(EqualiserStateTest, AChangeIsOnDiskShortlyAfterItWhileTheProgramRuns) {
  auto run = Run();
  ASSERT_EQ(Set(*run, "Enable_EQ_GFX", 1), 0);
  // Three sets in a row; only the last value, 9, has to reach the file.
  for (int value : {2, 5, 9}) ASSERT_EQ(Set(*run, "EQ_Slider3", value), 0);  // a slider drag
  // The session may end any moment (logout): the file has the change without the library going.
  EXPECT_TRUE(WaitForFile(
      File(), [](const audio::EqualiserSettings& kept) { return kept.enabled && kept.values[2] == 9; },
      std::chrono::seconds(10)))
      << "the change is not on disk while the program runs";
}

}  // namespace
}  // namespace tavlin::headset
