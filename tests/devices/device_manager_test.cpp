// The device manager over discovery and the simulator: which products are listed, on which link, and
// what reaches the simulated devices.

#include "devices/device_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "devices/manager_fixture.h"
#include "hid/generic_commands.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;
using std::chrono::milliseconds;

// Each packet of a settings write adds one to this command's count on the simulated mouse.
constexpr uint8_t kWriteConfig = 0x06;

// Writes 60 settings bytes through the driver and returns how many packets the mouse received for it:
// 2 at 56 payload bytes over the cable, 3 at 24 through the receiver.
uint64_t PacketsForSixtyBytes(ManagerFixture& f, UsbDeviceDriver& driver) {
  std::vector<uint8_t> bytes(60);
  // The values 1 to 60 make any byte written to the wrong place or dropped show up in the memory
  // comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  sim::SimDevice& mouse = f.backend.Device(Product::Mouse);
  const uint64_t before = mouse.CommandCount(kWriteConfig);
  // Writes at settings offset 64 and expects the call to report 1.
  EXPECT_EQ(hid::WriteConfig(driver.connection(), bytes, 64), 1);
  EXPECT_EQ(mouse.ReadMemory(sim::Region::Config, 64, 60), bytes);
  // The difference is the number of packets: 60 bytes at 56 per packet gives 56 + 4, which is 2
  // packets, and at 24 per packet gives 24 + 24 + 12, which is 3.
  return mouse.CommandCount(kWriteConfig) - before;
}

TEST(DeviceManagerStart, MouseAndKeyboardExistHiddenAndNothingIsListed) {
  // No product is plugged, yet the mouse and keyboard items are still made.
  ManagerFixture f(Products({}));
  f.Discover();
  ASSERT_EQ(f.manager->ItemCount(), 2u);
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
  EXPECT_FALSE(f.Visible(DeviceFamily::Keyboard));
  // With nothing visible, the host is asked to show that there is no device, and nothing is
  // selected.
  EXPECT_TRUE(f.host.noDeviceShown);
  EXPECT_EQ(f.manager->SelectedDevice(), nullptr);
}

TEST(DeviceManagerReceiver, MouseIsListedOnlyOnceItAnswersThroughItsReceiver) {
  ManagerFixture f(Products({{Product::Mouse, Connection::Receiver}}));
  // The mouse is silent before discovery, so the receiver connects but the mouse has nothing to
  // answer with.
  f.backend.Device(Product::Mouse).SetOnline(false);
  f.Discover();
  UsbDeviceDriver& mouse = f.Driver(DeviceFamily::Mouse);
  // Connected but not listed: a product behind a receiver is listed only once it answers.
  ASSERT_TRUE(mouse.connected());
  EXPECT_TRUE(mouse.viaReceiver());
  EXPECT_EQ(mouse.connection().payloadSize(), 24);
  EXPECT_TRUE(mouse.EventInterfaceAttached(EventLink::Receiver));
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));

  f.clock.Advance(milliseconds(500));  // the start: the mouse does not answer
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
  // The silent start counts as the first try.
  EXPECT_EQ(f.manager->Schedule(f.Position(DeviceFamily::Mouse)).retryCount(), 1);
  f.clock.Advance(milliseconds(3000));  // asked again 3 s later
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));

  // The mouse answers from now on, and the next try, 3 s after the last one, lists it.
  f.backend.Device(Product::Mouse).SetOnline(true);
  f.clock.Advance(milliseconds(3000));
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));
  EXPECT_EQ(f.manager->SelectedDevice(), &mouse);  // nothing else was listed
  EXPECT_FALSE(f.host.noDeviceShown);

  // Pulling the receiver must end both the command link and the event interface before the item is
  // hidden and the selection cleared.
  f.backend.Unplug(Product::Mouse, Connection::Receiver);
  ASSERT_TRUE(
      f.RunUntil([&] { return !mouse.connected() && !mouse.EventInterfaceAttached(EventLink::Receiver); }));
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
  EXPECT_TRUE(f.host.noDeviceShown);
  EXPECT_EQ(f.manager->SelectedDevice(), nullptr);
}

TEST(DeviceManagerReceiver, SwitchedOffMouseIsHiddenAtTheNextCheckAndBackWhenItAnswers) {
  ManagerFixture f(Products({{Product::Mouse, Connection::Receiver}}));
  f.Discover();
  // The start runs at 500 ms and the mouse answers, so it is listed right away.
  f.clock.Advance(milliseconds(500));
  ASSERT_TRUE(f.Visible(DeviceFamily::Mouse));

  // The presence check runs 2 s after the start, then every 3 s.
  f.backend.Device(Product::Mouse).SetOnline(false);
  // The start at 500 ms puts the first check at 2500 ms, and the silent mouse is hidden there.
  f.clock.Advance(milliseconds(2000));
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
  EXPECT_TRUE(f.host.noDeviceShown);
  EXPECT_TRUE(f.Driver(DeviceFamily::Mouse).connected());  // hidden, not removed

  f.backend.Device(Product::Mouse).SetOnline(true);
  // The next check falls 3 s after 2500 ms, at 5500 ms; at 5499 ms the mouse is still hidden.
  f.clock.Advance(milliseconds(2999));
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
  f.clock.Advance(milliseconds(1));
  // At 5500 ms the check hears the answer and lists the mouse again.
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));
}

TEST(DeviceManagerReceiver, CableTakesOverFromTheReceiverAndHandsBackWhenUnplugged) {
  ManagerFixture f(Products({{Product::Mouse, Connection::Receiver}}));
  f.Discover();
  f.clock.Advance(milliseconds(500));
  UsbDeviceDriver& mouse = f.Driver(DeviceFamily::Mouse);
  ASSERT_TRUE(f.Visible(DeviceFamily::Mouse));
  // Through the receiver, 24-byte payloads take 3 packets for 60 bytes.
  EXPECT_EQ(PacketsForSixtyBytes(f, mouse), 3u);

  f.backend.Plug(Product::Mouse, Connection::Cable);
  // Waits until the driver has moved off the receiver and its cable event interface is attached.
  ASSERT_TRUE(
      f.RunUntil([&] { return !mouse.viaReceiver() && mouse.EventInterfaceAttached(EventLink::Cable); }));
  EXPECT_TRUE(mouse.connected());
  // The cable's 56-byte payload replaces the receiver's 24-byte one on the same driver.
  EXPECT_EQ(mouse.connection().payloadSize(), 56);
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));
  // The same 60 bytes now take 2 packets.
  EXPECT_EQ(PacketsForSixtyBytes(f, mouse), 2u);
  // The receiver's presence check does not hide a mouse on its cable.
  f.clock.Advance(milliseconds(10000));
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));

  f.backend.Unplug(Product::Mouse, Connection::Cable);
  ASSERT_TRUE(
      f.RunUntil([&] { return mouse.viaReceiver() && !mouse.EventInterfaceAttached(EventLink::Cable); }));
  EXPECT_TRUE(mouse.connected());
  // Handing back to the receiver restores its 24-byte payload, and a write again takes 3 packets.
  EXPECT_EQ(mouse.connection().payloadSize(), 24);
  // It answered the first question: no further questions are waiting.
  EXPECT_FALSE(f.host.FakeTimers(f.Position(DeviceFamily::Mouse)).Armed(kTimerWirelessWait));
  EXPECT_EQ(PacketsForSixtyBytes(f, mouse), 3u);
  // The presence check, 2 s on, hears the mouse and leaves it listed.
  f.clock.Advance(milliseconds(2000));
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));
}

TEST(DeviceManagerReceiver, BackOnASilentReceiverAsksTwentySixTimesThenHides) {
  // With both links plugged, the cable is used first.
  ManagerFixture f(Products({{Product::Mouse, Connection::Receiver}, {Product::Mouse, Connection::Cable}}));
  f.Discover();
  UsbDeviceDriver& mouse = f.Driver(DeviceFamily::Mouse);
  ASSERT_FALSE(mouse.viaReceiver());  // the cable came first
  f.clock.Advance(milliseconds(500));
  ASSERT_TRUE(f.Visible(DeviceFamily::Mouse));

  // Silencing the mouse before pulling the cable makes the move land on a receiver that never
  // answers.
  f.backend.Device(Product::Mouse).SetOnline(false);
  f.backend.Unplug(Product::Mouse, Connection::Cable);
  ASSERT_TRUE(f.RunUntil([&] { return mouse.viaReceiver(); }));
  // The questions run on the list item's timer, 50 ms apart, not in the move itself: 26 questions and
  // a pause after each silent answer.
  FakeTimerHost& timers = f.host.FakeTimers(f.Position(DeviceFamily::Mouse));
  // With the pause at 50 ms and 26 questions, 25 pauses come to 1250 ms; the last wait is still
  // running and no presence check has been armed yet.
  f.clock.Advance(DeviceSchedule::kOnlineQueryPause * (DeviceSchedule::kOnlineQueries - 1));
  EXPECT_TRUE(timers.Armed(kTimerWirelessWait));
  EXPECT_FALSE(timers.Armed(kTimerPresence));
  // One more pause ends the wait without an answer.
  f.clock.Advance(DeviceSchedule::kOnlineQueryPause);
  EXPECT_FALSE(timers.Armed(kTimerWirelessWait));
  EXPECT_TRUE(f.Visible(DeviceFamily::Mouse));  // the presence check decides, 2 s after the wait
  // The presence check hears nothing and hides the mouse.
  f.clock.Advance(milliseconds(2000));
  EXPECT_FALSE(f.Visible(DeviceFamily::Mouse));
}

TEST(DeviceManagerCable, PadArrivalCreatesItsDriverAndRePlugReusesIt) {
  ManagerFixture f(Products({{Product::MousePad, Connection::Cable}}));
  f.Discover();
  // The pad gets a list position only once it has arrived.
  ASSERT_TRUE(f.manager->PositionOf(DeviceFamily::MousePad));
  UsbDeviceDriver* pad = &f.Driver(DeviceFamily::MousePad);
  EXPECT_TRUE(pad->connected());
  EXPECT_EQ(pad->connection().payloadSize(), 24);  // the pad keeps its first payload size
  // 15 lights, the folder name and three pages all come from the pad's setup when it arrives.
  EXPECT_EQ(pad->lightCount(), 15u);
  EXPECT_EQ(pad->setup().folderName, "MousePad");
  EXPECT_TRUE(f.Visible(DeviceFamily::MousePad));  // a cable product is listed at once
  EXPECT_EQ(f.manager->SelectedDevice(), pad);
  EXPECT_EQ(f.host.pagesCreated, 3);

  f.backend.Unplug(Product::MousePad, Connection::Cable);
  ASSERT_TRUE(
      f.RunUntil([&] { return !pad->connected() && !pad->EventInterfaceAttached(EventLink::Cable); }));
  EXPECT_FALSE(f.Visible(DeviceFamily::MousePad));
  EXPECT_TRUE(f.host.noDeviceShown);
  // After an unplug, no start is left waiting on the pad's timers.
  EXPECT_FALSE(f.host.FakeTimers(f.Position(DeviceFamily::MousePad)).Armed(kTimerStart));

  f.backend.Plug(Product::MousePad, Connection::Cable);
  ASSERT_TRUE(f.RunUntil([&] { return pad->connected() && pad->EventInterfaceAttached(EventLink::Cable); }));
  // Plugging back in reuses the same driver object and makes no new pages.
  EXPECT_EQ(&f.Driver(DeviceFamily::MousePad), pad);
  EXPECT_EQ(f.host.pagesCreated, 3);
  EXPECT_TRUE(f.Visible(DeviceFamily::MousePad));
}

TEST(DeviceManagerCable, RemovingTheSelectedProductSelectsTheFirstOtherListed) {
  ManagerFixture f(
      Products({{Product::Keyboard, Connection::Cable}, {Product::MousePad, Connection::Cable}}));
  f.Discover();
  ASSERT_TRUE(f.Visible(DeviceFamily::Keyboard));
  ASSERT_TRUE(f.Visible(DeviceFamily::MousePad));
  // Two products are listed, and the host is told so.
  EXPECT_TRUE(f.host.severalListed);
  f.manager->SelectListItem(f.Position(DeviceFamily::MousePad));
  EXPECT_EQ(f.manager->SelectedDevice(), &f.Driver(DeviceFamily::MousePad));

  f.backend.Unplug(Product::MousePad, Connection::Cable);
  ASSERT_TRUE(f.RunUntil([&] { return !f.Visible(DeviceFamily::MousePad); }));
  // With the pad gone, the selection moves to the keyboard, the only other listed product; the
  // host is then told that one product is listed, not several and not none.
  EXPECT_EQ(f.manager->SelectedDevice(), &f.Driver(DeviceFamily::Keyboard));
  EXPECT_FALSE(f.host.severalListed);
  EXPECT_FALSE(f.host.noDeviceShown);
}

TEST(DeviceManagerLighting, LightControlHandsTheKeyboardItsLights) {
  ManagerFixture f(
      Products({{Product::Keyboard, Connection::Cable}, {Product::MousePad, Connection::Cable}}));
  f.Discover();
  sim::SimDevice& keyboard = f.backend.Device(Product::Keyboard);
  const uint64_t before = keyboard.CommandCount(0x1C);
  // Turning light control off sets the pad's flag and sends the keyboard nothing.
  f.manager->SetLightControl(false);
  EXPECT_FALSE(f.Driver(DeviceFamily::MousePad).lightControl());
  EXPECT_EQ(keyboard.CommandCount(0x1C), before);
  f.manager->SetLightControl(true);
  EXPECT_TRUE(f.Driver(DeviceFamily::MousePad).lightControl());
  // Turning it on sends the keyboard exactly one 0x1C command.
  EXPECT_EQ(keyboard.CommandCount(0x1C), before + 1);
}

TEST(DeviceManagerRelease, ReleaseDisconnectsAndEmptiesTheList) {
  ManagerFixture f(Products({{Product::Keyboard, Connection::Cable},
                             {Product::MousePad, Connection::Cable},
                             {Product::Headset, Connection::Cable}}));
  f.Discover();
  // The mouse and keyboard items always exist, as the start test shows, and the pad and headset
  // add two more, making 4.
  ASSERT_EQ(f.manager->ItemCount(), 4u);
  f.manager->ReleaseDevices();
  // Releasing removes every item and clears the selection.
  EXPECT_EQ(f.manager->ItemCount(), 0u);
  EXPECT_EQ(f.manager->SelectedDevice(), nullptr);
}

}  // namespace
}  // namespace tavlin::devices::testing
