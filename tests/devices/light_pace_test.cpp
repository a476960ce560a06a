// The light threads show a frame at a time, running together the passes that fell due since the last
// frame, each as of its own time. Over every light mode of every product, a driver advanced that way
// shows, at every frame's time, exactly what a twin driver passed one by one at each due time shows.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "headset/headset_fixture.h"
#include "keyboard/keyboard_fixture.h"
#include "lighting/frame_pace.h"
#include "lighting/light_clock.h"
#include "mouse/mouse_fixture.h"
#include "pad/pad_fixture.h"
#include "products/keyboard/keyboard_effects_engine.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct PaceCase {
  uint8_t mode;
  uint8_t speed;
  uint8_t colourful;
  bool moves;  // the colours change over the case's frames
};

// Every mode at the slowest and the fastest speed, colourful at one and single-coloured at the other.
std::vector<PaceCase> EveryMode(uint8_t lastMode, std::set<uint8_t> still) {
  std::vector<PaceCase> cases;
  for (int mode = 0; mode <= lastMode; ++mode) {
    const bool moves = !still.contains(static_cast<uint8_t>(mode));
    cases.push_back({static_cast<uint8_t>(mode), 4, 1, moves});
    cases.push_back({static_cast<uint8_t>(mode), 0, 0, moves});
  }
  return cases;
}

std::vector<uint32_t> Frame(const UsbDeviceDriver& driver) {
  std::vector<uint32_t> frame;
  for (std::size_t i = 0; i < driver.lightState().entries.size(); ++i) frame.push_back(driver.GetLightEntry(i));
  return frame;
}

// Runs every case on two twin drivers, the one pass by pass, the other a frame at a time, and compares
// what they show at each frame.
template <typename Driver>
void ExpectSameFrames(Driver& oneByOne, Driver& byFrames, const std::vector<PaceCase>& cases,
                      Clock::duration frameInterval) {
  constexpr int kFramesPerCase = 64;
  // Far from the real clock: a step that read it instead of its pass's time would show.
  Clock::time_point now = Clock::now() + 240h;
  std::optional<Clock::time_point> dueOneByOne = now;
  std::optional<Clock::time_point> dueByFrames = now;
  const lighting::LightPass paced = [&byFrames] { return byFrames.LightPass(); };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " speed " + std::to_string(c.speed) + " colourful " +
                 std::to_string(c.colourful));
    for (Driver* driver : {&oneByOne, &byFrames})
      driver->SetLightSettings(PadLight(c.mode, 4, c.speed, c.colourful, 0xC0, 0x40, 0x20));
    // A change of settings wakes a light thread: its next pass runs at once.
    dueOneByOne = now;
    dueByFrames = now;
    std::set<std::vector<uint32_t>> seen;
    for (int frame = 0; frame < kFramesPerCase; ++frame) {
      while (dueOneByOne && *dueOneByOne <= now) {
        const lighting::PassTime at(*dueOneByOne);
        const auto after = oneByOne.LightPass();
        dueOneByOne = after ? std::optional(*dueOneByOne + std::max<Clock::duration>(*after, 1ms)) : std::nullopt;
      }
      if (dueByFrames && *dueByFrames <= now) dueByFrames = lighting::RunDuePasses(paced, *dueByFrames, now).next;
      ASSERT_EQ(Frame(byFrames), Frame(oneByOne)) << "frame " << frame;
      seen.insert(Frame(oneByOne));
      now += frameInterval;
    }
    if (c.moves) {
      EXPECT_GT(seen.size(), 1u) << "the colours should move";
    }
  }
}

template <typename Fixture>
void Prepare(Fixture& f) {
  f.driver->SetEffectiveFocus(true);  // the page is in front: the previews run
  f.driver->InitialSync();
  f.driver->StopPreview();  // the test runs the passes
}

const Clock::duration kFrames[] = {std::chrono::duration_cast<Clock::duration>(1s) / lighting::kDefaultFramesPerSecond,
                                   std::chrono::duration_cast<Clock::duration>(1s) / lighting::kMostFramesPerSecond,
                                   250ms};

TEST(LightPace, KeyboardFramesEqualThePassesOneByOne) {
  KeyboardFixture a, b;
  for (KeyboardFixture* f : {&a, &b}) {
    f->WriteProfile(KeyboardProfile{});
    f->driver->SetLightEffects(std::make_shared<KeyboardEffectsEngine>(f->driver->lightState()));
    Prepare(*f);
  }
  // Still: static (6), off (28), custom (20), the custom-mode colours (17), the recorded effects (0, 19),
  // none here; the reactive keys (7, 8, 9, 25) only fade what was triggered, and nothing was; the sound
  // modes (29, 30) hear nothing here.
  const std::vector<PaceCase> cases =
      EveryMode(kHighestKeyboardModeIndex, {0, 6, 7, 8, 9, 17, 19, 20, 25, 28, 29, 30});
  for (Clock::duration interval : kFrames) ExpectSameFrames(*a.driver, *b.driver, cases, interval);
}

TEST(LightPace, MouseFramesEqualThePassesOneByOne) {
  MouseFixture a, b;
  for (MouseFixture* f : {&a, &b}) {
    f->WriteProfile(MouseProfile{});
    Prepare(*f);
  }
  // Still: static, off, host streaming (nothing streamed), the reactive mode (no clicks).
  const std::vector<PaceCase> cases =
      EveryMode(MouseDriver::kModeHostStreaming,
                {MouseDriver::kModeStatic, MouseDriver::kModeOff, MouseDriver::kModeHostStreaming,
                 MouseDriver::kModeReactive, MouseDriver::kModeRecorded});
  for (Clock::duration interval : kFrames) ExpectSameFrames(*a.driver, *b.driver, cases, interval);
}

TEST(LightPace, PadFramesEqualThePassesOneByOne) {
  PadFixture a, b;
  for (PadFixture* f : {&a, &b}) {
    f->WriteProfile(PadLight(MousePadDriver::kModeStatic, 4, 2, 0, 1, 2, 3));
    Prepare(*f);
  }
  const std::vector<PaceCase> cases =
      EveryMode(MousePadDriver::kModeOff + 1, {MousePadDriver::kModeStatic, MousePadDriver::kModeOff, 5, 9});
  for (Clock::duration interval : kFrames) ExpectSameFrames(*a.driver, *b.driver, cases, interval);
}

TEST(LightPace, HeadsetFramesEqualThePassesOneByOne) {
  headset::testing::HeadsetFixture a, b;
  for (headset::testing::HeadsetFixture* f : {&a, &b}) Prepare(*f);
  const std::vector<PaceCase> cases = EveryMode(
      headset::CTessaroVI6533Device::kModeOff + 1,
      {headset::CTessaroVI6533Device::kModeStatic, headset::CTessaroVI6533Device::kModeOff, 5, 9});
  for (Clock::duration interval : kFrames) ExpectSameFrames(*a.driver, *b.driver, cases, interval);
}

TEST(LightPace, ABacklogOfMoreThanASecondIsDropped) {
  int passes = 0;
  const lighting::LightPass pass = [&passes] {
    ++passes;
    return std::optional<Clock::duration>(10ms);
  };
  const Clock::time_point now = Clock::now();
  // Half a second late: the fifty passes due run.
  EXPECT_EQ(lighting::RunDuePasses(pass, now - 500ms, now).run, 51u);
  // An hour late (the thread was held up): one pass now, the next in 10 ms.
  passes = 0;
  const lighting::DuePasses late = lighting::RunDuePasses(pass, now - 1h, now);
  EXPECT_EQ(late.run, 1u);
  EXPECT_EQ(late.next, now + 10ms);
}

}  // namespace
}  // namespace tavlin::devices::testing
