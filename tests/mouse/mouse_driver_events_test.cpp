// The mouse's events end to end: discovery and the device manager over the simulator, the event threads,
// the UI thread's queue and the list item's timers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devices/manager_fixture.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using namespace std::chrono_literals;
using sim::Connection;
using sim::Product;

struct MouseEventsFixture {
  explicit MouseEventsFixture(std::vector<std::pair<Product, Connection>> plugged)
      : manager(Products(std::move(plugged))) {
    manager.Discover();
    mouse = dynamic_cast<MouseDriver*>(&manager.Driver(DeviceFamily::Mouse));
    EXPECT_NE(mouse, nullptr);
    // The start (key layout, profile, preview) runs first, so what follows is the events' doing.
    manager.clock.Advance(DeviceSchedule::kStartDelay);
    EXPECT_TRUE(profiles::WriteJson(MouseFixture::ProfilePath(), MouseProfile{}.File(kMouseUuid)));
    mouse->SetCurrentUuid(kMouseUuid);
    EXPECT_TRUE(mouse->LoadProfile());
  }
  sim::SimDevice& device() { return manager.backend.Device(Product::Mouse); }
  void SetMode(uint8_t mode) {
    mouse->SetLightSettings(PadLight(mode, 4, 4, 0, 255, 0, 0));
  }
  // Every light at brightness 0 (its colour may stay).
  bool AllDark() const {
    for (std::size_t light = 0; light < 15; ++light)
      if (lighting::LightEntry::FromPacked(mouse->GetLightEntry(light)).brightness != 0) return false;
    return true;
  }

  DataHome home;
  ManagerFixture manager;
  MouseDriver* mouse = nullptr;
};

class MouseProfileEvents : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseProfileEvents, TheActiveProfileAndStageFollowTheMouse) {
  MouseEventsFixture f({{Product::Mouse, GetParam()}});
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, 0x1132));
  ASSERT_TRUE(f.manager.RunUntil([&] { return f.mouse->activeProfile() == 2; }));
  EXPECT_EQ(f.mouse->currentStage(), 3);
  EXPECT_EQ(f.mouse->blockCopy()[12], 3);
  // The stage the user chose on the mouse is kept by the next write from the page.
  ASSERT_EQ(f.mouse->WriteSettings(0, 0, 1, 1920, 1080), 1);
  EXPECT_EQ(f.device().ReadMemory(sim::Region::Config, 12, 1), std::vector<uint8_t>{3});

  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, 0x104));
  ASSERT_TRUE(f.manager.RunUntil([&] { return f.mouse->activeProfile() == 4; }));
  EXPECT_EQ(f.mouse->currentStage(), 3);
}

INSTANTIATE_TEST_SUITE_P(Links, MouseProfileEvents,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(MouseEvents, ResyncEventReadsTheMouseFiftyMillisecondsLater) {
  MouseEventsFixture f({{Product::Mouse, Connection::Receiver}});
  FakeTimerHost& timers = f.manager.host.FakeTimers(f.manager.Position(DeviceFamily::Mouse));
  // The user changed the lighting on the mouse: breathing, in profile 1's block.
  f.device().WriteMemory(sim::Region::Config, 128, std::vector<uint8_t>{0, 2, 4, 2, 0, 0, 9, 8, 7});
  f.device().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{1});
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, MouseDriver::kResyncEvent));
  ASSERT_TRUE(f.manager.RunUntil([&] { return timers.Armed(kTimerSyncFromDevice); }));
  EXPECT_EQ(timers.DueAt(kTimerSyncFromDevice), f.manager.clock.Now() + MouseDriver::kResyncDelay);
  EXPECT_NE(f.mouse->LightSettings().mode, 2);  // not yet: the timer does the reading

  f.manager.clock.Advance(MouseDriver::kResyncDelay);
  EXPECT_EQ(f.mouse->LightSettings().mode, 2);
  EXPECT_EQ(f.mouse->LightSettings().red, 9);
  EXPECT_EQ(f.mouse->activeProfile(), 1);
}

TEST(MouseEvents, AClickOverTheCableFlaresTheLightsInReactiveMode) {
  MouseEventsFixture f({{Product::Mouse, Connection::Cable}, {Product::Mouse, Connection::Receiver}});
  f.mouse->SetEffectiveFocus(true);
  f.SetMode(MouseDriver::kModeReactive);
  const uint64_t passes = f.mouse->previewPasses();
  ASSERT_TRUE(Eventually([&] { return f.mouse->previewPasses() > passes + 1; }));
  ASSERT_TRUE(f.AllDark());

  // A click reported through the receiver is not one of these; the stage event after it marks that the
  // receiver's event thread has dealt with it.
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, MouseDriver::kClickEvent, Connection::Receiver));
  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, 0x1131, Connection::Receiver));
  ASSERT_TRUE(f.manager.RunUntil([&] { return f.mouse->currentStage() == 3; }));
  const uint64_t later = f.mouse->previewPasses();
  ASSERT_TRUE(Eventually([&] { return f.mouse->previewPasses() > later + 1; }));
  EXPECT_TRUE(f.AllDark());

  ASSERT_TRUE(f.manager.backend.RaiseEvent(Product::Mouse, MouseDriver::kClickEvent, Connection::Cable));
  EXPECT_TRUE(Eventually([&] { return !f.AllDark(); }));
}

}  // namespace
}  // namespace tavlin::devices::testing
