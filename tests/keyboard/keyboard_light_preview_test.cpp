// The keyboard's light preview for the page's picture: the custom per-key colours and the device-run modes
// the base effects cover show without the light effects engine; the engine, plugged in, is told of every
// new mode and steps the modes it has.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "keyboard_fixture.h"
#include "products/keyboard/keyboard_effects_engine.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using sim::Connection;

// An engine that paints light 3 in one colour for the wave (mode 1) and has no other mode.
struct FakeEngine final : KeyboardLightEffects {
  static constexpr uint8_t kWave = 1;
  void ModeChanged(uint8_t mode, lighting::LightState&) override {
    std::lock_guard lock(mutex);
    modes.push_back(mode);
  }
  bool Step(const profiles::LightInfoRecord& settings, const profiles::AudioLightRecord&,
            lighting::LightState& lights) override {
    if (settings.mode != kWave) return false;
    lights.entries.Set(3, lighting::LightEntry(1, 2, 3, 255));
    std::lock_guard lock(mutex);
    ++steps;
    stepped.notify_all();
    return true;
  }
  bool WaitForSteps(int count) {
    std::unique_lock lock(mutex);
    return stepped.wait_for(lock, 10s, [&] { return steps >= count; });
  }
  std::vector<uint8_t> Modes() {
    std::lock_guard lock(mutex);
    return modes;
  }

  std::mutex mutex;
  std::condition_variable stepped;
  int steps = 0;
  std::vector<uint8_t> modes;
};

void SetMode(KeyboardDriver& driver, uint8_t mode) {
  driver.SetLightSettings(PadLight(mode, 4, 4, 0, 0x10, 0x20, 0x30));
}

TEST(KeyboardLightPreview, TheEngineStepsItsModesAndHearsOfEveryNewOne) {
  auto engine = std::make_shared<FakeEngine>();
  KeyboardDriverOptions options;
  options.lightEffects = engine;
  KeyboardFixture f(Connection::Cable, true, options);
  f.WriteProfile(KeyboardProfile{});
  f.driver->SetEffectiveFocus(true);
  f.driver->InitialSync();
  // The keyboard's own block (all zeros: mode 0) is what the start shows; the page then chooses the wave.
  SetMode(*f.driver, FakeEngine::kWave);
  ASSERT_TRUE(engine->WaitForSteps(2));
  EXPECT_EQ(lighting::LightEntry::FromPacked(f.driver->GetLightEntry(3)), lighting::LightEntry(1, 2, 3, 255));
  SetMode(*f.driver, KeyboardDriver::kModeOff);
  ASSERT_TRUE(Eventually(
      [&] { return engine->Modes().size() >= 2 && engine->Modes().back() == KeyboardDriver::kModeOff; }));
  const std::vector<uint8_t> modes = engine->Modes();
  EXPECT_EQ(std::vector<uint8_t>(modes.end() - 2, modes.end()),
            (std::vector<uint8_t>{FakeEngine::kWave, KeyboardDriver::kModeOff}));
  EXPECT_TRUE(Eventually([&] { return f.driver->GetLightEntry(3) == 0; }));
}

TEST(KeyboardLightPreview, WithoutTheEngineTheCustomColoursAndTheStaticModeShow) {
  KeyboardFixture f(Connection::Cable);
  KeyboardProfile profile;
  profile.colours = {{7, {0x10, 0x20, 0x30, 0xFF}}};
  f.WriteProfile(profile);
  f.driver->SetEffectiveFocus(true);
  f.driver->InitialSync();
  SetMode(*f.driver, KeyboardDriver::kModeCustom);
  const lighting::LightEntry custom(0x10, 0x20, 0x30, 0xFF);
  ASSERT_TRUE(
      Eventually([&] { return lighting::LightEntry::FromPacked(f.driver->GetLightEntry(7)) == custom; }));
  EXPECT_EQ(f.driver->GetLightEntry(8), 0u);

  // The static mode: every light the user's colour at the brightness of level 4 (255).
  SetMode(*f.driver, KeyboardDriver::kModeStatic);
  const lighting::LightEntry still(0x10, 0x20, 0x30, 255);
  EXPECT_TRUE(
      Eventually([&] { return lighting::LightEntry::FromPacked(f.driver->GetLightEntry(8)) == still; }));
}

// The program's own engine on the real preview: the colourful wave travels across the keyboard, so a key's
// light shows one colour and, some steps later, another.
TEST(KeyboardLightPreview, TheProgramsEngineRunsTheWaveAcrossTheKeys) {
  KeyboardFixture f(Connection::Cable);
  f.driver->SetLightEffects(std::make_shared<KeyboardEffectsEngine>(f.driver->lightState()));
  f.WriteProfile(KeyboardProfile{});
  f.driver->SetEffectiveFocus(true);
  f.driver->InitialSync();
  f.driver->SetLightSettings(PadLight(FakeEngine::kWave, 4, 4, 1, 0x10, 0x20, 0x30));
  constexpr std::size_t kLightOfA = 64;  // the A key's light
  const auto lightOfA = [&] { return lighting::LightEntry::FromPacked(f.driver->GetLightEntry(kLightOfA)); };
  ASSERT_TRUE(Eventually([&] { return lightOfA().brightness > 0; }));
  const lighting::LightEntry first = lightOfA();
  EXPECT_TRUE(Eventually([&] { return lightOfA() != first; }));
}

}  // namespace
}  // namespace tavlin::devices::testing
