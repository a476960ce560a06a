// The driver base and the keyboard's and mouse's shared operations, against the simulated mouse.

#include "devices/device_driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devices/manager_fixture.h"
#include "devices/receiver_product_driver.h"
#include "products/mouse/mouse_driver.h"
#include "sim/sim_connect.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;

// Keeps every power status the driver shows, in order, so a test can check both how many were
// shown and their bytes.
struct PowerSink : DevicePageSink {
  void ShowPower(const PowerStatus& status) override { shown.push_back(status); }
  std::vector<PowerStatus> shown;
};

// Every field of the record, the ones held in memory only included, is kept as the page gave it.
TEST(DriverLightSettings, TheRecordIsKeptWhole) {
  UsbDeviceDriver driver;
  // Each field gets its own value from 1 to 14, so a field that is dropped, swapped with another
  // or left at its default makes the comparison fail.
  profiles::LightInfoRecord expected;
  expected.mode = 1;
  expected.brightness = 2;
  expected.speed = 3;
  expected.direction = 4;
  expected.multiColor = 5;
  expected.red = 6;
  expected.green = 7;
  expected.blue = 8;
  expected.spare = {9, 10, 11};
  expected.zzccLedMode = 12;
  expected.customGroup = 13;
  expected.oldLedMode = 14;
  // The record goes in through SetLightSettings and comes back through LightSettings, and the
  // whole record is compared at once.
  driver.SetLightSettings(expected);
  EXPECT_EQ(driver.LightSettings(), expected);
}

TEST(DriverLightEntries, EntriesOutsideTheLightCountAreIgnoredAndReadDark) {
  UsbDeviceDriver driver;
  DriverSetup setup;
  // With 15 lights, the valid indices run from 0 to 14.
  setup.lightCount = 15;
  driver.Configure(setup);
  // Index 14 is the last valid entry, so this write is kept.
  driver.SetLightEntry(14, 0xFF102030);
  // Index 15 is one past the end, so this write is dropped and must not touch any stored entry.
  driver.SetLightEntry(15, 0xFFFFFFFF);
  EXPECT_EQ(driver.GetLightEntry(14), 0xFF102030u);
  // Reading past the end gives 0 rather than the value that was written there.
  EXPECT_EQ(driver.GetLightEntry(15), 0u);
  EXPECT_EQ(driver.lightCount(), 15u);
}

TEST(DriverLightEntries, StaticStepGivesEveryLightTheUsersColourAtItsLevel) {
  UsbDeviceDriver driver;
  DriverSetup setup;
  setup.lightCount = 3;
  driver.Configure(setup);
  profiles::LightInfoRecord settings;
  // The test expects brightness 4 to show as level 255 on every entry, with the red, green and
  // blue values unchanged.
  settings.brightness = 4;
  settings.red = 10;
  settings.green = 20;
  settings.blue = 30;
  // The settings are stored first so that the static step has a colour and a brightness to spread
  // over the lights.
  driver.StoreLightSettings(settings);
  driver.StepStatic();
  for (size_t light = 0; light < 3; ++light) {
    // Reads the light state itself rather than going through GetLightEntry, so the check covers
    // what the static step actually wrote.
    const lighting::LightEntry entry = driver.lightState().entries.Get(light);
    EXPECT_EQ(entry, lighting::LightEntry(lighting::Rgb{10, 20, 30}, 255)) << light;
  }
}

TEST(DriverDeviceInformation, KeyTableTransfersAreSizedFromTheKeyCount) {
  sim::SimBackend backend(Products({{Product::Mouse, Connection::Cable}}));
  UsbDeviceDriver driver;
  // Joins the driver's connection to the simulated mouse over its cable; if that fails, nothing
  // after it can be meaningful.
  ASSERT_TRUE(sim::ConnectCommands(backend, Product::Mouse, Connection::Cable, driver.connection()));
  // Reads the key-position count straight from the simulator's memory, so the test does not depend
  // on the driver's own reading of it.
  const uint8_t keyPositions = backend.Device(Product::Mouse).ReadMemory(sim::Region::Info, 5, 1).at(0);
  EXPECT_EQ(driver.ReadDeviceInformation(), 1);
  EXPECT_EQ(driver.deviceInfo()[5], keyPositions);
  // Each key position takes three bytes; for example, 20 positions would give a data size of 60.
  EXPECT_EQ(driver.connection().dataSize(), keyPositions * 3);

  // A product claiming more than 512 bytes of keys keeps the previous size.
  const uint8_t tooMany = 200;
  // 200 positions would need 600 bytes, which is over the 512-byte limit.
  backend.Device(Product::Mouse).WriteMemory(sim::Region::Info, 5, std::span(&tooMany, 1));
  // The read reports 0 for a count that is too large, and the data size set by the earlier read
  // stays as it was.
  EXPECT_EQ(driver.ReadDeviceInformation(), 0);
  EXPECT_EQ(driver.connection().dataSize(), keyPositions * 3);
}

struct OnlineCase {
  const char* name;
  Connection via;
  bool online;
  bool expected;
  // A cable link and a silent product both leave the command count unchanged.
  bool reachedProduct;  // the question got through to the product (a silent one never sees it)
};

class ReceiverProductOnline : public ::testing::TestWithParam<OnlineCase> {};

TEST_P(ReceiverProductOnline, OnlineOnlyThroughTheReceiverWhenTheProductAnswers) {
  const OnlineCase& c = GetParam();
  sim::SimBackend backend(Products({{Product::Mouse, c.via}}));
  backend.Device(Product::Mouse).SetOnline(c.online);
  MouseDriver mouse;
  ASSERT_TRUE(sim::ConnectCommands(backend, Product::Mouse, c.via, mouse.connection()));
  // Counting command 0xAA before and after isolates exactly the questions that IsWirelessOnline
  // sends.
  const uint64_t before = backend.Device(Product::Mouse).CommandCount(0xAA);
  EXPECT_EQ(mouse.IsWirelessOnline(), c.expected);
  EXPECT_EQ(backend.Device(Product::Mouse).CommandCount(0xAA) - before, c.reachedProduct ? 1u : 0u);
  // Once the connection is closed, the answer is false whatever the case was.
  mouse.connection().Disconnect();
  EXPECT_FALSE(mouse.IsWirelessOnline());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiverProductOnline,
    ::testing::Values(OnlineCase{"ReceiverAnswering", Connection::Receiver, true, true, true},
                      OnlineCase{"ReceiverSilent", Connection::Receiver, false, false, false},
                      OnlineCase{"Cable", Connection::Cable, true, false, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct PowerCase {
  const char* name;
  Connection via;
  bool online;
  bool windowHidden;
  // 1 through the receiver and 0 by cable, with the other bytes of the status as the product holds
  // them.
  std::optional<uint8_t> linkByte;  // byte 3 of the status shown; nullopt: nothing shown
  bool batteryWatched = false;      // someone listens to the battery (its notifications)
};

class ReceiverProductPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(ReceiverProductPower, PowerStatusGoesToThePowerDisplay) {
  const PowerCase& c = GetParam();
  sim::SimBackend backend(Products({{Product::Mouse, c.via}}));
  sim::SimDevice& simMouse = backend.Device(Product::Mouse);
  simMouse.SetOnline(c.online);
  // The status region read back later holds these power values, so the expected bytes come from
  // the simulator and not from constants in the test.
  simMouse.SetPower(63, 1);
  MouseDriver mouse;
  DriverSetup setup;
  // Without a power display, the poll would have nowhere to send its status.
  setup.hasPowerDisplay = true;
  mouse.Configure(setup);
  PowerSink sink;
  // The sink is attached before polling so that the poll's output is caught.
  mouse.SetPageSink(&sink);
  mouse.SetWindowHidden(c.windowHidden);
  mouse.SetPowerWatched(c.batteryWatched);
  ASSERT_TRUE(sim::ConnectCommands(backend, Product::Mouse, c.via, mouse.connection()));
  // One poll, so a case either shows exactly one status or shows none.
  mouse.PollPower();
  if (!c.linkByte) {
    EXPECT_TRUE(sink.shown.empty());
    return;
  }
  ASSERT_EQ(sink.shown.size(), 1u);
  // The first six bytes of the product's status region, with only byte 3 replaced by the byte the
  // driver puts there for the link.
  std::vector<uint8_t> expected = simMouse.ReadMemory(sim::Region::Status, 0, 6);
  expected[3] = *c.linkByte;
  EXPECT_EQ(std::vector<uint8_t>(sink.shown[0].begin(), sink.shown[0].end()), expected);
}

// A hidden window shows nothing unless the battery is watched, and a product out of reach shows
// nothing even when its battery is watched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiverProductPower,
    ::testing::Values(PowerCase{"Receiver", Connection::Receiver, true, false, uint8_t{1}},
                      PowerCase{"Cable", Connection::Cable, true, false, uint8_t{0}},
                      PowerCase{"ReceiverSilent", Connection::Receiver, false, false, std::nullopt},
                      PowerCase{"WindowHidden", Connection::Receiver, true, true, std::nullopt},
                      PowerCase{"WindowHiddenBatteryWatched", Connection::Receiver, true, true, uint8_t{1}, true},
                      PowerCase{"OutOfReachBatteryWatched", Connection::Receiver, false, true, std::nullopt, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace tavlin::devices::testing
