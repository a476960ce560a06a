// A product that comes back with its memory reset — re-plugged, moved between its cable and its receiver,
// back in reach, or after the system slept — gets the active profile put back on it: its memory holds
// again what the profile switch had put there, and the profile file still holds the user's settings.

#include <gtest/gtest.h>
#include <json/value.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "devices/manager_fixture.h"
#include "devices/product_profiles.h"
#include "devices/profile_switch.h"
#include "files/storage.h"
#include "support/data_home.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;
using sim::Region;
using std::chrono::milliseconds;

constexpr char kUuid[] = "2026_12_13_02_00_00_000";
constexpr ScreenSize kScreen{1920, 1080};

// One way a product can lose its memory and come back; plugged gives the starting links passed to
// Products, and run is called after the profile switch with the driver found at start.
struct Comeback {
  const char* name;
  Product product;
  std::vector<std::pair<Product, Connection>> plugged;  // at the start; the first link is the active one
  // Resets the product's memory somewhere along the way and brings it back.
  std::function<void(ManagerFixture&, UsbDeviceDriver&)> run;
};

// Waits for the driver to report the disconnect before resetting memory, so the product is plugged
// back at factory state; advancing by kStartDelay then fires the scheduled start work on the
// test's clock.
void Replug(Product product, Connection via, ManagerFixture& f, UsbDeviceDriver& driver) {
  f.backend.Unplug(product, via);
  ASSERT_TRUE(f.RunUntil([&] { return !driver.connected(); }));
  f.backend.Device(product).ResetMemory();
  f.backend.Plug(product, via);
  ASSERT_TRUE(f.RunUntil([&] { return driver.connected(); }));
  f.clock.Advance(DeviceSchedule::kStartDelay);
}

// Builds 14 cases: a re-plug and a resume over the cable for each of the three products, then four
// receiver cases for the keyboard and the mouse only.
std::vector<Comeback> Comebacks() {
  std::vector<Comeback> all;
  for (Product product : {Product::Keyboard, Product::Mouse, Product::MousePad}) {
    all.push_back(
        {"re-plugged",
         product,
         {{product, Connection::Cable}},
         [product](ManagerFixture& f, UsbDeviceDriver& d) { Replug(product, Connection::Cable, f, d); }});
    // The link stays in place here: only the memory is reset, and OnSystemResumed stands for the
    // system waking, followed by the start delay.
    all.push_back(
        {"resumed", product, {{product, Connection::Cable}}, [product](ManagerFixture& f, UsbDeviceDriver&) {
           f.backend.Device(product).ResetMemory();
           f.manager->OnSystemResumed();
           f.clock.Advance(DeviceSchedule::kStartDelay);
         }});
  }
  for (Product product : {Product::Keyboard, Product::Mouse}) {
    all.push_back(
        {"re-plugged receiver",
         product,
         {{product, Connection::Receiver}},
         [product](ManagerFixture& f, UsbDeviceDriver& d) { Replug(product, Connection::Receiver, f, d); }});
    // The receiver stays plugged while the cable is added; the wait ends once the driver reports
    // it is no longer on the receiver.
    all.push_back({"moved to the cable",
                   product,
                   {{product, Connection::Receiver}},
                   [product](ManagerFixture& f, UsbDeviceDriver& driver) {
                     f.backend.Device(product).ResetMemory();
                     f.backend.Plug(product, Connection::Cable);
                     ASSERT_TRUE(f.RunUntil([&] { return !driver.viaReceiver(); }));
                     f.clock.Advance(DeviceSchedule::kStartDelay);
                   }});
    // Both links are plugged at the start and the driver is asserted to be on the cable;
    // unplugging the cable leaves the receiver, and the comeback is awaited through the first
    // presence check's delay.
    all.push_back({"moved to the receiver",
                   product,
                   {{product, Connection::Receiver}, {product, Connection::Cable}},
                   [product](ManagerFixture& f, UsbDeviceDriver& driver) {
                     f.backend.Device(product).ResetMemory();
                     f.backend.Unplug(product, Connection::Cable);
                     ASSERT_TRUE(f.RunUntil([&] { return driver.viaReceiver(); }));
                     f.clock.Advance(DeviceSchedule::kFirstPresenceCheck);
                   }});
    // Going offline and reaching the first presence check hides the list item; memory is reset
    // while out of reach, and one presence period after coming online the item shows again with
    // the driver connected.
    all.push_back({"back in reach",
                   product,
                   {{product, Connection::Receiver}},
                   [product](ManagerFixture& f, UsbDeviceDriver& driver) {
                     f.backend.Device(product).SetOnline(false);
                     f.clock.Advance(DeviceSchedule::kFirstPresenceCheck);
                     ASSERT_FALSE(f.Visible(FamilyOf(product)));
                     f.backend.Device(product).ResetMemory();
                     f.backend.Device(product).SetOnline(true);
                     f.clock.Advance(DeviceSchedule::kPresencePeriod);
                     ASSERT_TRUE(f.Visible(FamilyOf(product)));
                     ASSERT_TRUE(driver.connected());
                   }});
  }
  return all;
}

// Lets gtest print a case by its folder and name in failure messages instead of as raw bytes.
void PrintTo(const Comeback& c, std::ostream* os) { *os << FolderOf(c.product) << ' ' << c.name; }

class SettingsKept : public ::testing::TestWithParam<Comeback> {};

// The memory after the switch must differ from the factory memory, so the later comparison can
// tell a restored profile from a reset one.
TEST_P(SettingsKept, TheActiveProfileGoesBackOnAProductThatForgotIt) {
  const Comeback& c = GetParam();
  tavlin::testing::DataHome home;
  ManagerFixture f(Products(c.plugged), MakeDriver, kUuid);
  sim::SimDevice& device = f.backend.Device(c.product);
  f.Discover();
  f.clock.Advance(DeviceSchedule::kStartDelay);
  UsbDeviceDriver& driver = f.Driver(FamilyOf(c.product));
  ASSERT_TRUE(driver.connected());
  if (c.plugged.size() > 1) {
    ASSERT_FALSE(driver.viaReceiver()) << "starts on the cable";
  }

  // The user's profile goes onto the product.
  const Json::Value profile = UserProfile(c.product, kUuid);
  const auto profilePath = ProfilePath(c.product, kUuid);
  ASSERT_TRUE(profiles::WriteJson(profilePath, profile));
  const Memory factory = MemoryOf(device);
  ASSERT_TRUE(SwitchProfile(driver, kUuid, kScreen).complete());
  const Memory withProfile = MemoryOf(device);
  ASSERT_NE(withProfile, factory) << "the profile must be visible in the product's memory";

  // RunUntil drains posted work until the memory matches or the queue runs dry; the EXPECT_EQ
  // after it shows the actual difference when it does not match.
  c.run(f, driver);
  EXPECT_TRUE(f.RunUntil([&] { return MemoryOf(device) == withProfile; }))
      << c.name << ": the product's memory does not hold the active profile";
  EXPECT_EQ(MemoryOf(device), withProfile);
  // What the product read back is the profile, not its reset memory.
  EXPECT_EQ(profiles::ReadJson(profilePath)["Device"][0]["LightInfo"], profile["Device"][0]["LightInfo"]);
}

// gtest test names allow only letters, digits and underscores, so every other character becomes an
// underscore: the case "moved to the cable" ends in moved_to_the_cable.
std::string Name(const ::testing::TestParamInfo<Comeback>& info) {
  std::string name = std::string(FolderOf(info.param.product)) + "_" + info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Comebacks, SettingsKept, ::testing::ValuesIn(Comebacks()), Name);

// The program starts with a profile on disk and the product at its factory settings (replugged, reset,
// used on another computer): the start puts the profile on the product and never takes the product's
// settings into the profile.
class StartUp : public ::testing::TestWithParam<std::pair<Product, Connection>> {};

TEST_P(StartUp, TheProfileOnDiskGoesOnTheProductAndStaysAsItWas) {
  const auto [product, via] = GetParam();
  tavlin::testing::DataHome home;
  Json::Value profile = UserProfile(product, kUuid);
  // The keyboard profile gets WinFlag set, so the SystemStages check at the end compares a value
  // that was set on purpose.
  if (product == Product::Keyboard) profile["Device"][0]["SystemStages"]["WinFlag"] = 1;
  const auto profilePath = ProfilePath(product, kUuid);
  ASSERT_TRUE(profiles::WriteJson(profilePath, profile));
  // withProfile is filled by a first fixture with its own simulated backend, which is destroyed
  // when the block ends.
  Memory withProfile;
  {
    // What the profile puts into the product's memory, by an explicit switch.
    ManagerFixture f(Products({{product, via}}), MakeDriver, kUuid);
    f.Discover();
    f.clock.Advance(DeviceSchedule::kStartDelay);
    UsbDeviceDriver& driver = f.Driver(FamilyOf(product));
    ASSERT_TRUE(driver.connected());
    ASSERT_TRUE(SwitchProfile(driver, kUuid, {}).complete());
    withProfile = MemoryOf(f.backend.Device(product));
    // A backend built from the same scenario gives the product's factory memory to compare
    // against.
    ASSERT_NE(withProfile, MemoryOf(sim::SimBackend(Products({{product, via}})).Device(product)))
        << "the profile must be visible in the product's memory";
  }
  // The switch above saves the profile, so it is written again to make the start begin from
  // exactly this file.
  ASSERT_TRUE(profiles::WriteJson(profilePath, profile));

  // A new fixture means a new backend, so the product starts at factory memory with only the
  // profile on disk to go by.
  ManagerFixture f(Products({{product, via}}), MakeDriver, kUuid);
  sim::SimDevice& device = f.backend.Device(product);
  f.Discover();
  f.clock.Advance(DeviceSchedule::kStartDelay);
  EXPECT_TRUE(f.RunUntil([&] { return MemoryOf(device) == withProfile; }))
      << "the product's memory does not hold the profile after the start";
  EXPECT_EQ(MemoryOf(device), withProfile);
  // The start must not copy the product's settings into the file: light, system stages and key
  // list read back as written.
  const Json::Value kept = profiles::ReadJson(profilePath)["Device"][0];
  EXPECT_EQ(kept["LightInfo"], profile["Device"][0]["LightInfo"]);
  EXPECT_EQ(kept["SystemStages"], profile["Device"][0]["SystemStages"]);
  EXPECT_EQ(kept["KeyList"], profile["Device"][0]["KeyList"]);
}

std::string StartName(const ::testing::TestParamInfo<std::pair<Product, Connection>>& info) {
  return std::string(FolderOf(info.param.first)) +
         (info.param.second == Connection::Cable ? "_cable" : "_receiver");
}

INSTANTIATE_TEST_SUITE_P(Products, StartUp,
                         ::testing::Values(std::pair{Product::Keyboard, Connection::Cable},
                                           std::pair{Product::Keyboard, Connection::Receiver},
                                           std::pair{Product::Mouse, Connection::Cable},
                                           std::pair{Product::Mouse, Connection::Receiver},
                                           std::pair{Product::MousePad, Connection::Cable}),
                         StartName);

}  // namespace
}  // namespace tavlin::devices::testing
