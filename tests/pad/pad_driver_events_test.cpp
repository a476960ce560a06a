// The pad's event asking to be read again, end to end: discovery and the device manager over the
// simulator, the event thread, the list item's timer and the read of the pad's block.
#include <gtest/gtest.h>

#include "devices/manager_fixture.h"
#include "pad_fixture.h"
#include "products/pad/mouse_pad_driver.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;

TEST(PadEvents, ResyncEventReadsThePadHalfASecondLater) {
  DataHome home;
  ManagerFixture f(Products({{Product::MousePad, Connection::Cable}}));
  f.Discover();
  auto* pad = dynamic_cast<MousePadDriver*>(&f.Driver(DeviceFamily::MousePad));
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->EventInterfaceAttached(EventLink::Cable));
  FakeTimerHost& timers = f.host.FakeTimers(f.Position(DeviceFamily::MousePad));
  // Let the start run first, so the read below is the event's doing.
  f.clock.Advance(DeviceSchedule::kStartDelay);
  ASSERT_NE(pad->LightSettings().speed, 4);

  // The user changed the pad's lighting on the pad itself: flow, speed byte 0.
  sim::SimDevice& device = f.backend.Device(Product::MousePad);
  device.WriteMemory(sim::Region::Config, 64, std::vector<uint8_t>{0, 6, 2, 0, 0, 1, 9, 8, 7});
  device.WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{1});
  ASSERT_TRUE(f.backend.RaiseEvent(Product::MousePad, MousePadDriver::kResyncEvent));
  ASSERT_TRUE(f.RunUntil([&] { return timers.Armed(kTimerSyncFromDevice); }));
  EXPECT_EQ(timers.DueAt(kTimerSyncFromDevice), f.clock.Now() + MousePadDriver::kResyncDelay);
  EXPECT_NE(pad->LightSettings().mode, 6);  // not yet: the timer does the reading

  f.clock.Advance(MousePadDriver::kResyncDelay);
  const profiles::LightInfoRecord light = pad->LightSettings();
  EXPECT_EQ(light.mode, 6);
  EXPECT_EQ(light.speed, 4);
  EXPECT_EQ(light.red, 9);
  EXPECT_EQ(pad->blockCopy()[0], 1);
}

}  // namespace
}  // namespace tavlin::devices::testing
