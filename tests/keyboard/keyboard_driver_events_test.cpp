// The keyboard's events end to end: discovery and the device manager over the simulator, the event
// threads, the UI thread's queue and the list item's timers.
#include <gtest/gtest.h>

#include "devices/manager_fixture.h"
#include "keyboard_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;

struct KeyboardEventsFixture {
  explicit KeyboardEventsFixture(std::vector<std::pair<Product, Connection>> plugged)
      : manager(Products(std::move(plugged))) {
    manager.Discover();
    keyboard = dynamic_cast<KeyboardDriver*>(&manager.Driver(DeviceFamily::Keyboard));
    EXPECT_NE(keyboard, nullptr);
    // The start (key layout, profile, settings, preview) runs first, so what follows is the events' doing.
    manager.clock.Advance(DeviceSchedule::kStartDelay);
    EXPECT_TRUE(profiles::WriteJson(KeyboardFixture::ProfilePath(), KeyboardProfile{}.File(kKeyboardUuid)));
    keyboard->SetCurrentUuid(kKeyboardUuid);
    EXPECT_TRUE(keyboard->LoadProfile());
  }
  sim::SimDevice& device() { return manager.backend.Device(Product::Keyboard); }

  DataHome home;
  ManagerFixture manager;
  KeyboardDriver* keyboard = nullptr;
};

class KeyboardProfileEvents : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardProfileEvents, TheActiveProfileFollowsTheKeyboard) {
  KeyboardEventsFixture f({{Product::Keyboard, GetParam()}});
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Keyboard, 0x1123));
  ASSERT_TRUE(f.manager.RunUntil([&] { return f.keyboard->activeProfile() == 3; }));
  EXPECT_EQ(f.keyboard->blockCopy()[keyboard_byte::kEventValue], 2);
  EXPECT_EQ(f.keyboard->PageState().activeProfile, 3);

  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Keyboard, 0x105));
  ASSERT_TRUE(f.manager.RunUntil([&] { return f.keyboard->activeProfile() == 5; }));
  EXPECT_EQ(f.keyboard->blockCopy()[keyboard_byte::kEventValue], 2);
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardProfileEvents,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardEvents, ResyncEventReadsTheKeyboardFiftyMillisecondsLater) {
  KeyboardEventsFixture f({{Product::Keyboard, Connection::Receiver}});
  FakeTimerHost& timers = f.manager.host.FakeTimers(f.manager.Position(DeviceFamily::Keyboard));
  // The user changed the lighting and the W lock on the keyboard, in profile 1's block.
  f.device().WriteMemory(sim::Region::Config, 64, std::vector<uint8_t>{0, 5, 4, 2, 0, 0, 9, 8, 7});
  f.device().WriteMemory(sim::Region::Config, 64 + 19, std::vector<uint8_t>{1});
  f.device().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{1});
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Keyboard, KeyboardDriver::kResyncEvent));
  ASSERT_TRUE(f.manager.RunUntil([&] { return timers.Armed(kTimerSyncFromDevice); }));
  EXPECT_EQ(timers.DueAt(kTimerSyncFromDevice), f.manager.clock.Now() + KeyboardDriver::kResyncDelay);
  EXPECT_NE(f.keyboard->LightSettings().red, 9);  // not yet: the timer does the reading

  f.manager.clock.Advance(KeyboardDriver::kResyncDelay);
  EXPECT_EQ(f.keyboard->LightSettings().mode, 5);
  EXPECT_EQ(f.keyboard->LightSettings().red, 9);
  EXPECT_EQ(f.keyboard->keyboardSystem().wFlag, 1);
  EXPECT_EQ(f.keyboard->activeProfile(), 1);
}

}  // namespace
}  // namespace tavlin::devices::testing
