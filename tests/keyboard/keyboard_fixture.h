#pragma once

// A keyboard driver connected to the simulated keyboard over its cable or through its receiver, with its
// files in a folder of its own and a page that records what the driver showed it; and keyboard profiles
// written the way the program writes them.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/storage.h"
#include "pad/pad_fixture.h"
#include "products/keyboard/keyboard_driver.h"
#include "profiles/default_key_assignments.h"
#include "sim/default_key_layout.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"

namespace tavlin::devices::testing {

inline constexpr const char* kKeyboardUuid = "2026_02_03_04_05_06_100";
inline constexpr const char* kOtherKeyboardUuid = "2026_02_03_04_05_06_200";

struct KeyboardPage final : DevicePageSink {
  void RefreshPage() override { ++refreshes; }
  void ShowLightSettings(const profiles::LightInfoRecord& settings) override { light = settings; }
  void ShowPower(const PowerStatus& status) override { power = status; }
  void ShowKeyboardState(const KeyboardPageState& shown) override {
    state = shown;
    ++statesShown;
  }

  int refreshes = 0;
  int statesShown = 0;
  std::optional<profiles::LightInfoRecord> light;
  std::optional<PowerStatus> power;
  std::optional<KeyboardPageState> state;
};

// A keyboard profile as the program keeps it, with every member the driver reads.
struct KeyboardProfile {
  std::string name = "Office";
  profiles::LightInfoRecord light = PadLight(6, 3, 2, 0, 0x11, 0x22, 0x33);
  profiles::KeyboardSystemRecord system{31, 2, 1, 2, 0, 1};
  int customGroup = 0;
  // Custom colours of group `customGroup` by light (red, green, blue, alpha); lights not listed are dark.
  std::vector<std::pair<std::size_t, profiles::KeyColour>> colours;
  // Assignments by key; keys not listed keep their default.
  std::vector<std::pair<std::size_t, profiles::DefaultAssignment>> assigned;

  Json::Value Device() const;
  Json::Value File(const std::string& uuid) const;
};

inline Json::Value KeyboardProfile::Device() const {
  Json::Value device(Json::objectValue);
  Json::Value& info = device["LightInfo"];
  info["SelectItem"] = light.mode;
  info["Light"] = light.brightness;
  info["Speed"] = light.speed;
  info["Fx"] = light.direction;
  info["MultiColor"] = light.multiColor;
  info["Red"] = light.red;
  info["Green"] = light.green;
  info["Blue"] = light.blue;
  info["ZZCCLedMode"] = light.zzccLedMode;
  info["CustomGroup"] = customGroup;
  info["OldLedmode"] = 0;
  device["LightList"] = Json::Value(Json::arrayValue);
  Json::Value& stages = device["SystemStages"];
  stages["Repeat"] = system.repeat;
  stages["RepeatDelay"] = system.repeatDelay;
  stages["Key6Flag"] = system.key6Flag;
  stages["PollingRate"] = system.pollingRate;
  stages["WFlag"] = system.wFlag;
  stages["WinFlag"] = system.winFlag;
  Json::Value& custom = device["CustomLightMode"];
  custom["CustomLightModeGroupIndex"] = customGroup;
  Json::Value& groups = custom["LightColorInfo"];
  groups = Json::Value(Json::arrayValue);
  for (const auto& [lightIndex, colour] : colours) {
    Json::Value& element =
        groups[static_cast<Json::ArrayIndex>(customGroup)][static_cast<Json::ArrayIndex>(lightIndex)];
    element["Red"] = colour.red;
    element["Green"] = colour.green;
    element["Blue"] = colour.blue;
    element["Alpha"] = colour.alpha;
  }
  device["KeyList"] = Json::Value(Json::arrayValue);
  for (std::size_t key = 0; key < profiles::kKeyboardKeyCount; ++key) {
    const profiles::DefaultAssignment def = profiles::kKeyboardDefaultKeys[key];
    profiles::DefaultAssignment now = def;
    for (const auto& [which, assignment] : assigned)
      if (which == key) now = assignment;
    Json::Value entry;
    entry["Assignment"] = profiles::PackAssignment(now.type, now.code, now.param);
    entry["DefaultAssignment"] = profiles::PackAssignment(def.type, def.code, def.param);
    device["KeyList"].append(entry);
  }
  return device;
}

inline Json::Value KeyboardProfile::File(const std::string& uuid) const {
  Json::Value file(Json::objectValue);
  file["profilename"] = name;
  file["profileUUID"] = uuid;
  file["Device"].append(Device());
  return file;
}

inline sim::Scenario KeyboardOnBothLinks() {
  sim::Scenario scenario = sim::test::InstantScenario();
  for (sim::ProductScenario& product : scenario.products) {
    const bool keyboard = product.product == sim::Product::Keyboard;
    product.cable = keyboard;
    product.receiver = keyboard;
  }
  return scenario;
}

struct KeyboardFixture {
  explicit KeyboardFixture(sim::Connection via = sim::Connection::Cable, bool connect = true,
                           KeyboardDriverOptions options = {})
      : backend(KeyboardOnBothLinks()), driver(MakeDriverPtr<KeyboardDriver>(nullptr, std::move(options))) {
    DriverSetup setup;
    setup.pageSkinFile = "XML\\DeviceXml\\keyboarddevice.xml";
    setup.keyCount = profiles::kKeyboardKeyCount;
    setup.lightCount = profiles::kKeyboardKeyCount;
    setup.classIndex = 1;
    setup.profileUuid = kKeyboardUuid;
    setup.folderName = "keyboard";
    setup.pageVariant = 0;
    setup.identity.deviceType = via == sim::Connection::Receiver ? 9 : 1;
    driver->Configure(setup);
    driver->SetPageSink(&page);
    if (connect) Connect(via);
  }
  ~KeyboardFixture() { driver.reset(); }

  void Connect(sim::Connection via) {
    EXPECT_TRUE(sim::ConnectCommands(backend, sim::Product::Keyboard, via, driver->connection()));
  }
  sim::SimDevice& keyboard() { return backend.Device(sim::Product::Keyboard); }
  static std::filesystem::path ProfilePath(const std::string& uuid = kKeyboardUuid) {
    return profiles::ProductFolder("keyboard") / (uuid + ".Json");
  }
  void WriteProfile(const KeyboardProfile& profile, const std::string& uuid = kKeyboardUuid) {
    ASSERT_TRUE(profiles::WriteJson(ProfilePath(uuid), profile.File(uuid)));
  }
  Json::Value SavedDevice(const std::string& uuid = kKeyboardUuid) {
    return profiles::ReadJson(ProfilePath(uuid))["Device"][0];
  }
  // What the keyboard keeps of the settings block of profile `blockPage` (64 bytes at 64 x page).
  std::vector<uint8_t> Block(int blockPage) {
    return keyboard().ReadMemory(sim::Region::Config, 64 * static_cast<std::size_t>(blockPage), 64);
  }
  void SetBlock(int blockPage, std::size_t at, const std::vector<uint8_t>& bytes) {
    keyboard().WriteMemory(sim::Region::Config, 64 * static_cast<std::size_t>(blockPage) + at, bytes);
  }
  void SetActiveProfile(uint8_t profile) {
    keyboard().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{profile});
  }
  std::size_t KeyPositionCount() { return keyboard().config().keyPositions; }
  // Where the simulated keyboard keeps key `key` from the factory, and the three bytes there.
  std::size_t PositionOf(std::size_t key) { return sim::PositionOfKey(key, KeyPositionCount()); }
  std::vector<uint8_t> KeyAt(std::size_t position) {
    return keyboard().ReadMemory(sim::Region::KeyTable, 3 * position, 3);
  }
  std::vector<uint8_t> KeyTable() {
    return keyboard().ReadMemory(sim::Region::KeyTable, 0, 3 * KeyPositionCount());
  }
  // The red, green and blue bytes of light `light` in the custom light table of group `group`.
  std::vector<uint8_t> TableLight(int group, std::size_t light) {
    return keyboard().ReadMemory(sim::Region::LightTables, 512 * static_cast<std::size_t>(group) + 3 * light,
                                 3);
  }
  // The light the keyboard reports at `position`, changed.
  void SetLightAt(std::size_t position, uint8_t light) {
    keyboard().WriteMemory(sim::Region::LightPositions, position, std::vector<uint8_t>{light});
  }
  void SetKeyAt(std::size_t position, const profiles::DefaultAssignment& a) {
    keyboard().WriteMemory(sim::Region::KeyTable, 3 * position,
                           std::vector<uint8_t>{a.type, a.code, a.param});
  }

  DataHome home;
  sim::SimBackend backend;
  KeyboardPage page;
  std::unique_ptr<KeyboardDriver, DriverDeleter> driver;
};

inline std::vector<uint8_t> Triple(const profiles::DefaultAssignment& a) { return {a.type, a.code, a.param}; }

}  // namespace tavlin::devices::testing
