// Synchronised lighting across the simulated keyboard, mouse and pad: one click gives every product the
// equivalent mode, and each host step reaches every follower's streamed frame as the same colour.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "devices/light_sync_modes.h"
#include "devices/manager_fixture.h"
#include "lighting/light_tables.h"
#include "pad/pad_fixture.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using lighting::LightEntry;
using lighting::ScaleBrightness;
using sim::Connection;
using sim::Product;

// Three products by cable, started (their information blocks and key layouts read), with the host's
// lights; the synchronisation is stepped by the test.
struct SyncFixture {
  // runLightSynchroniser is false, so no synchroniser thread moves the colours between the test's
  // StepOnce calls.
  SyncFixture() : f(Products({{Product::Keyboard, Connection::Cable},
                              {Product::Mouse, Connection::Cable},
                              {Product::MousePad, Connection::Cable}}),
                    MakeDriver, /*profileUuid=*/{}, /*runLightSynchroniser=*/false) {
    f.Discover();
    f.clock.Advance(2s);  // every schedule's start has run
  }

  void Select(DeviceFamily family, const profiles::LightInfoRecord& light) {
    UsbDeviceDriver& driver = f.Driver(family);
    // The settings go on the driver before its item is selected; in these tests, AdoptSameMode
    // then takes its mode from that product.
    driver.SetLightSettings(light);
    f.manager->SelectListItem(f.Position(family));
  }
  void TickAll() {
    // Each product's streamed frame changes only when it ticks, so every step is followed by a
    // tick before any frame is read.
    for (DeviceFamily family : {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad})
      f.Driver(family).TickLights();
  }
  // The first light's colour in the product's streamed frame (the keyboard's Escape key).
  std::vector<uint8_t> FirstLight(Product product) {
    // Three bytes from the start of the frame: one red, green and blue triple.
    return f.backend.Device(product).ReadMemory(sim::Region::LightFrame, 0, 3);
  }
  LightSynchroniser& sync() { return f.manager->Synchroniser(); }

  // Declared before f, so it is constructed before the manager fixture and destroyed after it.
  DataHome home;
  ManagerFixture f;
};

// The colour a frame should hold: each channel scaled by the entry's brightness.
std::vector<uint8_t> Shown(LightEntry entry) {
  return {ScaleBrightness(entry.red, entry.brightness), ScaleBrightness(entry.green, entry.brightness),
          ScaleBrightness(entry.blue, entry.brightness)};
}

TEST(LightSync, OneClickGivesEveryProductTheEquivalentModeAndTheSameColourEachStep) {
  SyncFixture s;
  // The mouse breathes (mode 2), colour cycling off, forward.
  s.Select(DeviceFamily::Mouse, PadLight(2, 4, 4, 0, 200, 100, 40));
  // The result lists the products that took a mode; 3 means the keyboard, the mouse and the pad
  // all did.
  const std::vector<size_t> adopted = s.f.manager->AdoptSameMode(1920, 1080);
  ASSERT_EQ(adopted.size(), 3u);
  // The keyboard's equivalent of the mouse's mode 2 is 5; the pad shares 2.
  EXPECT_EQ(s.f.Driver(DeviceFamily::Keyboard).LightSettings().mode, 5);
  EXPECT_EQ(s.f.Driver(DeviceFamily::Mouse).LightSettings().mode, 2);
  EXPECT_EQ(s.f.Driver(DeviceFamily::MousePad).LightSettings().mode, 2);
  for (DeviceFamily family : {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad})
    EXPECT_TRUE(s.f.Driver(family).syncedLighting());

  for (int step = 1; step <= 40; ++step) {
    // The step number times 14 gives the tick time: step 1 is 14 ms and step 40 is 560 ms.
    ASSERT_TRUE(s.sync().StepOnce(static_cast<lighting::TickMs>(step * 14)));
    s.TickAll();
    // The base colour 200, 100, 40 at a brightness set by the breathing curve for this step; Shown
    // then scales each channel by it.
    const LightEntry expected({200, 100, 40}, ScaleBrightness(255, lighting::BreathingCurve(step)));
    SCOPED_TRACE(step);
    EXPECT_EQ(s.FirstLight(Product::Mouse), Shown(expected));
    EXPECT_EQ(s.FirstLight(Product::MousePad), Shown(expected));
    EXPECT_EQ(s.FirstLight(Product::Keyboard), Shown(expected));
  }
}

TEST(LightSync, AProductChangedOnItsOwnLeavesWhileTheOthersGoOn) {
  SyncFixture s;
  s.Select(DeviceFamily::Mouse, PadLight(1, 4, 4, 0, 0, 0, 0));  // colour cycle
  ASSERT_EQ(s.f.manager->AdoptSameMode(1920, 1080).size(), 3u);
  ASSERT_TRUE(s.sync().StepOnce(0));
  s.TickAll();
  const std::vector<uint8_t> padBefore = s.FirstLight(Product::MousePad);

  // The pad leaves the synchronisation, and 30 steps move the others on without it.
  s.f.Driver(DeviceFamily::MousePad).SetSyncedLighting(false);  // its page changed its lighting
  for (int step = 0; step < 30; ++step) ASSERT_TRUE(s.sync().StepOnce(0));
  s.TickAll();
  // The pad keeps its old colour, the mouse has moved away from it, and the keyboard still matches
  // the mouse.
  EXPECT_EQ(s.FirstLight(Product::MousePad), padBefore);
  EXPECT_NE(s.FirstLight(Product::Mouse), padBefore);
  EXPECT_EQ(s.FirstLight(Product::Keyboard), s.FirstLight(Product::Mouse));
}

TEST(LightSync, AnUnpluggedProductDoesNotStopTheOthers) {
  SyncFixture s;
  s.Select(DeviceFamily::Keyboard, PadLight(4, 3, 4, 0, 0, 0, 0));  // keyboard colour cycle
  ASSERT_EQ(s.f.manager->AdoptSameMode(1920, 1080).size(), 3u);
  // The keyboard's mode 4 maps to the mouse's mode 1.
  EXPECT_EQ(s.f.Driver(DeviceFamily::Mouse).LightSettings().mode, 1);
  s.f.backend.Unplug(Product::Mouse, Connection::Cable);
  // connected() turns false only once the unplug has been handled, so the fixture is pumped until
  // it does.
  ASSERT_TRUE(s.f.RunUntil([&] { return !s.f.Driver(DeviceFamily::Mouse).connected(); }));

  std::vector<uint8_t> last;
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(s.sync().StepOnce(0));
    s.TickAll();
    // On the first pass last is empty, so the check holds trivially; after that, each step must
    // change the pad's colour.
    EXPECT_NE(s.FirstLight(Product::MousePad), last);
    last = s.FirstLight(Product::MousePad);
    EXPECT_EQ(s.FirstLight(Product::Keyboard), last);
  }
  // Nobody follows once the others leave too: a step has no one to go to.
  s.f.Driver(DeviceFamily::Keyboard).SetSyncedLighting(false);
  s.f.Driver(DeviceFamily::MousePad).SetSyncedLighting(false);
  // With the mouse unplugged and the other two out, StepOnce reports that no product followed.
  EXPECT_FALSE(s.sync().StepOnce(0));
}

TEST(LightSync, ModesWithoutASynchronisedEquivalentChangeNothing) {
  SyncFixture s;
  // Keyboard mode 7 has no synchronised equivalent: nothing is adopted, the mouse keeps its mode,
  // and the keyboard is not marked as synced.
  s.Select(DeviceFamily::Keyboard, PadLight(7, 3, 2, 0, 1, 2, 3));
  const uint8_t mouseMode = s.f.Driver(DeviceFamily::Mouse).LightSettings().mode;
  EXPECT_TRUE(s.f.manager->AdoptSameMode(1920, 1080).empty());
  EXPECT_EQ(s.f.Driver(DeviceFamily::Mouse).LightSettings().mode, mouseMode);
  EXPECT_FALSE(s.f.Driver(DeviceFamily::Keyboard).syncedLighting());
  EXPECT_FALSE(s.sync().StepOnce(0));
}

TEST(LightSync, OffSendsBlackToEveryFamilyInItsOwnOffMode) {
  SyncFixture s;
  // The mouse's mode 10 maps to the keyboard's 28 and the pad's 8. GetLightEntry reads the
  // driver's state, so no tick is needed before checking for black.
  s.Select(DeviceFamily::Mouse, PadLight(10, 4, 2, 0, 255, 255, 255));
  ASSERT_EQ(s.f.manager->AdoptSameMode(1920, 1080).size(), 3u);
  EXPECT_EQ(s.f.Driver(DeviceFamily::Keyboard).LightSettings().mode, 28);
  EXPECT_EQ(s.f.Driver(DeviceFamily::MousePad).LightSettings().mode, 8);
  ASSERT_TRUE(s.sync().StepOnce(0));
  EXPECT_EQ(s.f.Driver(DeviceFamily::Mouse).GetLightEntry(0), 0u);
  EXPECT_EQ(s.f.Driver(DeviceFamily::Keyboard).GetLightEntry(0), 0u);
}

TEST(LightSync, TheClockThreadStepsOnItsOwnAndStopsAtOnce) {
  SyncFixture s;
  s.Select(DeviceFamily::Mouse, PadLight(1, 4, 4, 0, 0, 0, 0));
  ASSERT_EQ(s.f.manager->AdoptSameMode(1920, 1080).size(), 3u);
  UsbDeviceDriver& pad = s.f.Driver(DeviceFamily::MousePad);
  const uint32_t before = pad.GetLightEntry(0);
  // The clock thread steps by itself; the loop polls every millisecond for up to 10 seconds until
  // the pad's colour changes.
  s.sync().Start();
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (pad.GetLightEntry(0) == before && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(1ms);
  EXPECT_NE(pad.GetLightEntry(0), before);
  s.sync().Stop();
  // Running is already false right after Stop returns.
  EXPECT_FALSE(s.sync().Running());
}

}  // namespace
}  // namespace tavlin::devices::testing
