#pragma once

// One product's driver on the simulated product, as every product's tests use it: the driver configured
// from the product's catalogue row the way the device manager configures it, its files in a folder of
// their own, a page that records what the driver showed it, and the product's memory at hand. Each
// product's fixture adds only what is its own: its page state, its profile record and its memory layout.

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devices/device_driver.h"
#include "devices/device_page_sink.h"
#include "devices/driver_factory.h"
#include "devices/product_profiles.h"
#include "files/storage.h"
#include "profiles/default_key_assignments.h"
#include "sim/default_key_layout.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"
#include "support/data_home.h"

namespace tavlin::devices::testing {

using tavlin::testing::DataHome;

// What the driver showed the page, whatever the product.
struct RecordingPage : DevicePageSink {
  void RefreshPage() override { ++refreshes; }
  void ShowLightSettings(const profiles::LightInfoRecord& settings) override { light = settings; }
  void ShowPower(const PowerStatus& status) override { power = status; }
  void ShowProfileName(const std::string& name) override { profileName = name; }

  int refreshes = 0;
  std::optional<profiles::LightInfoRecord> light;
  std::optional<PowerStatus> power;
  std::string profileName;
};

// The last page state of a product's own kind the driver showed, and how many it showed.
template <typename State>
struct StateRecord {
  void Record(const State& shown) {
    state = shown;
    ++statesShown;
  }
  int statesShown = 0;
  std::optional<State> state;
};

inline profiles::LightInfoRecord PadLight(uint8_t mode, uint8_t brightness, uint8_t speed, uint8_t colourful,
                                          uint8_t r, uint8_t g, uint8_t b, uint8_t direction = 1) {
  profiles::LightInfoRecord record;
  record.mode = mode;
  record.brightness = brightness;
  record.speed = speed;
  record.direction = direction;
  record.multiColor = colourful;
  record.red = r;
  record.green = g;
  record.blue = b;
  return record;
}

// The "LightInfo" member of a profile's device document, as the program writes it.
inline Json::Value LightInfoJson(const profiles::LightInfoRecord& light) {
  Json::Value info(Json::objectValue);
  info["SelectItem"] = light.mode;
  info["Light"] = light.brightness;
  info["Speed"] = light.speed;
  info["Fx"] = light.direction;
  info["MultiColor"] = light.multiColor;
  info["Red"] = light.red;
  info["Green"] = light.green;
  info["Blue"] = light.blue;
  return info;
}

// The "KeyList" of a product with `count` keys of these defaults; keys not in `assigned` keep theirs.
inline Json::Value KeyListJson(const profiles::DefaultAssignment* defaults, std::size_t count,
                               const std::vector<std::pair<std::size_t, profiles::DefaultAssignment>>& assigned) {
  Json::Value list(Json::arrayValue);
  for (std::size_t key = 0; key < count; ++key) {
    const profiles::DefaultAssignment def = defaults[key];
    profiles::DefaultAssignment now = def;
    for (const auto& [which, assignment] : assigned)
      if (which == key) now = assignment;
    Json::Value entry;
    entry["Assignment"] = profiles::PackAssignment(now.type, now.code, now.param);
    entry["DefaultAssignment"] = profiles::PackAssignment(def.type, def.code, def.param);
    list.append(entry);
  }
  return list;
}

// A profile file holding one device document.
inline Json::Value ProfileFileJson(const std::string& name, const std::string& uuid, const Json::Value& device) {
  Json::Value file(Json::objectValue);
  file["profilename"] = name;
  file["profileUUID"] = uuid;
  file["Device"].append(device);
  return file;
}

// Every product in the simulator, this one alone plugged, by its cable and through its receiver.
inline sim::Scenario OnBothLinks(sim::Product only) {
  sim::Scenario scenario = sim::test::InstantScenario();
  for (sim::ProductScenario& product : scenario.products) {
    const bool chosen = product.product == only;
    product.cable = chosen;
    product.receiver = chosen;
  }
  return scenario;
}

// The driver's setup for the product reached `via`, with `uuid` its current profile: what the device
// manager gives it from the product's catalogue row.
inline DriverSetup SetupOf(sim::Product product, sim::Connection via, const std::string& uuid) {
  const catalogue::ProductRow& row = RowOf(product);
  DriverSetup setup = ClassSetup(static_cast<std::size_t>(&row - catalogue::kProducts.data()));
  setup.profileUuid = uuid;
  const bool receiver = via == sim::Connection::Receiver && row.receiver;
  setup.identity.deviceType = catalogue::TypeNumber(receiver ? row.receiver->deviceType : row.cable.deviceType);
  return setup;
}

// Waits (bounded) until the condition holds, for what a driver's own thread does; false when it never did.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

template <typename Driver, typename Page = RecordingPage>
struct DriverFixture {
  DriverFixture(sim::Product which, std::string current, sim::Scenario scenario)
      : product(which), uuid(std::move(current)), backend(std::move(scenario)) {}
  ~DriverFixture() { driver.reset(); }
  DriverFixture(const DriverFixture&) = delete;
  DriverFixture& operator=(const DriverFixture&) = delete;

  // Makes the driver with these options and configures it for the product reached `via`.
  template <typename Options>
  void Make(Options options, sim::Connection via) {
    driver = MakeDriverPtr<Driver>(nullptr, std::move(options));
    driver->Configure(SetupOf(product, via, uuid));
    driver->SetPageSink(&page);
  }
  void Connect(sim::Connection via) {
    EXPECT_TRUE(sim::ConnectCommands(backend, product, via, driver->connection()));
  }

  sim::SimDevice& simulated() { return backend.Device(product); }
  Json::Value SavedDevice(const std::string& which) {
    return profiles::ReadJson(ProfilePath(product, which))["Device"][0];
  }
  Json::Value SavedDevice() { return SavedDevice(uuid); }
  void WriteProfileFile(const std::string& which, const Json::Value& file) {
    ASSERT_TRUE(profiles::WriteJson(ProfilePath(product, which), file));
  }
  void SetActiveProfile(uint8_t profile) {
    simulated().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{profile});
  }

  // The key table of a product with keys: where the product keeps key `key` from the factory, and the
  // three bytes there.
  std::size_t KeyPositionCount() { return simulated().config().keyPositions; }
  std::size_t PositionOf(std::size_t key) { return sim::PositionOfKey(key, KeyPositionCount()); }
  std::vector<uint8_t> KeyAt(std::size_t position) {
    return simulated().ReadMemory(sim::Region::KeyTable, 3 * position, 3);
  }
  std::vector<uint8_t> KeyTable() {
    return simulated().ReadMemory(sim::Region::KeyTable, 0, 3 * KeyPositionCount());
  }
  void SetKeyAt(std::size_t position, const profiles::DefaultAssignment& a) {
    simulated().WriteMemory(sim::Region::KeyTable, 3 * position, std::vector<uint8_t>{a.type, a.code, a.param});
  }

  const sim::Product product;
  const std::string uuid;  // the current profile's
  DataHome home;
  sim::SimBackend backend;
  Page page;
  std::unique_ptr<Driver, DriverDeleter> driver;
};

inline std::vector<uint8_t> Triple(const profiles::DefaultAssignment& a) { return {a.type, a.code, a.param}; }

}  // namespace tavlin::devices::testing
