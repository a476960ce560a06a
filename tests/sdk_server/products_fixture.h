// The four simulated products on their cables, found by discovery and listed by the device manager, with
// the lighting-control server over them on a free loopback port. Each product has two profiles, its
// first and "Desk" (made from the template), and starts on its first. The test plays the UI thread: it
// runs what is posted to it and moves the list items' clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "devices/device_class_table.h"
#include "devices/manager_fixture.h"
#include "profiles/profile_list.h"
#include "sdk_server/product_host.h"
#include "sdk_server/sdk_server.h"
#include "support/data_home.h"

namespace tavlin::sdk::testing {

using namespace std::chrono_literals;
using devices::DeviceFamily;

inline std::string FirstProfileOf(std::string_view folder) {
  for (const auto& row : devices::kDeviceClassTable)
    if (row.folderName == folder) {
      profiles::ProfileList list = profiles::ProfileList::ForProduct(row.deviceType, folder);
      list.Initialise();
      return list.CurrentIdentity();
    }
  return {};
}

// Gives every product a second profile, "Desk", and leaves the first selected.
inline bool MakeDeskProfiles() {
  for (const auto& row : devices::kDeviceClassTable) {
    profiles::ProfileList list = profiles::ProfileList::ForProduct(row.deviceType, row.folderName);
    if (!list.Initialise() || !list.CreateProfile() ||
        list.RenameProfile("Desk") != profiles::RenameResult::kRenamed || !list.SelectProfile(0))
      return false;
  }
  return true;
}

inline std::string IdentityOf(const devices::UsbDeviceDriver& driver, const std::string& name) {
  profiles::ProfileList list =
      profiles::ProfileList::ForProduct(driver.deviceType(), driver.setup().folderName);
  list.Initialise();
  for (int i = 0; i < static_cast<int>(list.Names().size()); ++i)
    if (list.Names()[static_cast<std::size_t>(i)] == name && list.SelectProfile(i))
      return list.CurrentIdentity();
  return {};
}

struct ProductsFixture {
  ProductsFixture()
      : desk(MakeDeskProfiles()),
        f(devices::testing::Products({{sim::Product::Keyboard, sim::Connection::Cable},
                                      {sim::Product::Mouse, sim::Connection::Cable},
                                      {sim::Product::MousePad, sim::Connection::Cable},
                                      {sim::Product::Headset, sim::Connection::Cable}}),
          devices::MakeDriver, {}, /*runLightSynchroniser=*/false, FirstProfileOf),
        host(*f.manager, Options()),
        server(host, ServerOptions{"127.0.0.1", 0, kMaxClients, std::chrono::hours(1)}) {
    f.manager->SetListChangedHandler([this] {
      if (host.Refresh()) server.DeviceListUpdated();
    });
    f.Discover();
    f.clock.Advance(2s);  // every schedule's start has run: information blocks read, profiles put on
    std::string error;
    started = server.Start(&error);
    EXPECT_TRUE(started) << error;
    EXPECT_TRUE(desk);
  }
  ~ProductsFixture() { server.Stop(); }

  ProductHostOptions Options() {
    ProductHostOptions options;
    options.post = [this](std::function<void()> task) { f.queue.Post(std::move(task)); };
    options.screen = [] { return devices::ScreenSize{1920, 1080}; };
    return options;
  }
  devices::UsbDeviceDriver& Driver(DeviceFamily family) { return f.Driver(family); }
  // Runs what is posted until nothing is left.
  void Drain() {
    while (f.queue.Pending() > 0) f.queue.RunOne();
  }
  // One light tick of every product: the host's colours go out.
  void Tick() { f.clock.Advance(50ms); }

  tavlin::testing::DataHome home;
  bool desk;
  devices::testing::ManagerFixture f;
  ProductHost host;
  Server server;
  bool started = false;
};

}  // namespace tavlin::sdk::testing
