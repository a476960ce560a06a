#pragma once

// A mouse driver connected to the simulated mouse over its cable or through its receiver, with its files
// in a folder of its own and a page that records what the driver showed it; and profiles written the way
// the program writes them.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/storage.h"
#include "pad/pad_fixture.h"
#include "products/mouse/mouse_driver.h"
#include "profiles/default_key_assignments.h"
#include "sim/default_key_layout.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"

namespace tavlin::devices::testing {

inline constexpr const char* kMouseUuid = "2026_01_02_03_04_05_600";
inline constexpr const char* kOtherMouseUuid = "2026_01_02_03_04_05_700";

struct MousePage final : DevicePageSink {
  void RefreshPage() override { ++refreshes; }
  void ShowLightSettings(const profiles::LightInfoRecord& settings) override { light = settings; }
  void ShowPower(const PowerStatus& status) override { power = status; }
  void ShowMouseState(const MousePageState& shown) override {
    state = shown;
    ++statesShown;
  }

  int refreshes = 0;
  int statesShown = 0;
  std::optional<profiles::LightInfoRecord> light;
  std::optional<PowerStatus> power;
  std::optional<MousePageState> state;
};

inline profiles::DpiStageRecord Stage(uint8_t enabled, uint16_t steps, uint8_t r = 0, uint8_t g = 0,
                                      uint8_t b = 0) {
  return {enabled, 0, steps, steps, r, g, b};
}

// A mouse profile as the program keeps it, with every member the driver reads.
struct MouseProfile {
  std::string name = "Desk";
  profiles::LightInfoRecord light = PadLight(3, 4, 1, 0, 0x10, 0x20, 0x30);
  std::vector<profiles::DpiStageRecord> stages = {Stage(1, 2, 255, 0, 0), Stage(1, 6, 0, 255, 0),
                                                  Stage(1, 14, 0, 0, 255), Stage(1, 30, 255, 255, 0),
                                                  Stage(1, 46, 255, 0, 255)};
  int currentStage = 1;
  int reportStage = 2;
  std::vector<profiles::CorrectionEntry> corrections;
  // Assignments by key; keys not listed keep their default.
  std::vector<std::pair<std::size_t, profiles::DefaultAssignment>> assigned;

  Json::Value Device() const;
  Json::Value File(const std::string& uuid) const;
};

inline Json::Value MouseProfile::Device() const {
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
  device["LightList"] = Json::Value(Json::arrayValue);
  Json::Value& dpi = device["DPIStages"];
  dpi["StageActive"] = currentStage;
  dpi["StageDPIs"] = Json::Value(Json::arrayValue);
  for (const profiles::DpiStageRecord& s : stages) {
    Json::Value stage;
    stage["StageActive"] = s.enabled;
    stage["StageXY"] = s.separateXY;
    stage["StageDPIX"] = s.dpiX;
    stage["StageDPIY"] = s.dpiY;
    stage["StageColorR"] = s.red;
    stage["StageColorG"] = s.green;
    stage["StageColorB"] = s.blue;
    dpi["StageDPIs"].append(stage);
  }
  device["ReportStages"]["StageActive"] = reportStage;
  Json::Value& system = device["SystemStages"];
  system["DoubleClickTime"] = 500;
  system["MouseSpeed"] = 10;
  system["PointerPrecision"] = 1;
  system["ScorllPage"] = 0;
  system["WheelScorlllinse"] = 3;
  device["CorrectInfo"] = Json::Value(Json::arrayValue);
  for (const profiles::CorrectionEntry& c : corrections) {
    Json::Value entry;
    entry["CorrectPixThresh"] = c.pixThreshold;
    entry["CorrectMinSq"] = c.minSquare;
    entry["CorrectSelect"] = c.select;
    entry["CorrectName"] = c.name;
    device["CorrectInfo"].append(entry);
  }
  device["KeyList"] = Json::Value(Json::arrayValue);
  for (std::size_t key = 0; key < profiles::kMouseKeyCount; ++key) {
    const profiles::DefaultAssignment def = profiles::kMouseDefaultKeys[key];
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

inline Json::Value MouseProfile::File(const std::string& uuid) const {
  Json::Value file(Json::objectValue);
  file["profilename"] = name;
  file["profileUUID"] = uuid;
  file["Device"].append(Device());
  return file;
}

inline sim::Scenario MouseOnBothLinks() {
  sim::Scenario scenario = sim::test::InstantScenario();
  for (sim::ProductScenario& product : scenario.products) {
    const bool mouse = product.product == sim::Product::Mouse;
    product.cable = mouse;
    product.receiver = mouse;
  }
  return scenario;
}

struct MouseFixture {
  explicit MouseFixture(sim::Connection via = sim::Connection::Cable, bool connect = true,
                        MouseDriverOptions options = {})
      : backend(MouseOnBothLinks()), driver(MakeDriverPtr<MouseDriver>(nullptr, std::move(options))) {
    DriverSetup setup;
    setup.pageSkinFile = "XML\\DeviceXml\\mousedevice.xml";
    setup.keyCount = 11;
    setup.lightCount = 15;
    setup.classIndex = 0;
    setup.hasPowerDisplay = true;
    setup.profileUuid = kMouseUuid;
    setup.folderName = "mouse";
    setup.pageVariant = 1;
    setup.identity.deviceType = via == sim::Connection::Receiver ? 6 : 2;
    driver->Configure(setup);
    driver->SetPageSink(&page);
    if (connect) Connect(via);
  }
  ~MouseFixture() { driver.reset(); }

  void Connect(sim::Connection via) {
    EXPECT_TRUE(sim::ConnectCommands(backend, sim::Product::Mouse, via, driver->connection()));
  }
  sim::SimDevice& mouse() { return backend.Device(sim::Product::Mouse); }
  static std::filesystem::path ProfilePath(const std::string& uuid = kMouseUuid) {
    return profiles::ProductFolder("mouse") / (uuid + ".Json");
  }
  void WriteProfile(const MouseProfile& profile, const std::string& uuid = kMouseUuid) {
    ASSERT_TRUE(profiles::WriteJson(ProfilePath(uuid), profile.File(uuid)));
  }
  Json::Value SavedDevice(const std::string& uuid = kMouseUuid) {
    return profiles::ReadJson(ProfilePath(uuid))["Device"][0];
  }
  // What the mouse keeps of the block of settings page `blockPage`.
  std::vector<uint8_t> Block(int blockPage, std::size_t length = kMouseBlockWritten) {
    return mouse().ReadMemory(sim::Region::Config, kMouseBlockStride * static_cast<std::size_t>(blockPage),
                              length);
  }
  void SetBlock(int blockPage, std::size_t at, const std::vector<uint8_t>& bytes) {
    mouse().WriteMemory(sim::Region::Config, kMouseBlockStride * static_cast<std::size_t>(blockPage) + at,
                        bytes);
  }
  void SetActiveProfile(uint8_t profile) {
    mouse().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{profile});
  }
  std::size_t KeyPositionCount() { return mouse().config().keyPositions; }
  // Where the simulated mouse keeps key `key`, and the three bytes there.
  std::size_t PositionOf(std::size_t key) { return sim::PositionOfKey(key, KeyPositionCount()); }
  std::vector<uint8_t> KeyAt(std::size_t position) {
    return mouse().ReadMemory(sim::Region::KeyTable, 3 * position, 3);
  }
  std::vector<uint8_t> KeyTable() {
    return mouse().ReadMemory(sim::Region::KeyTable, 0, 3 * KeyPositionCount());
  }

  DataHome home;
  sim::SimBackend backend;
  MousePage page;
  std::unique_ptr<MouseDriver, DriverDeleter> driver;
};

inline std::vector<uint8_t> Triple(const profiles::DefaultAssignment& a) { return {a.type, a.code, a.param}; }

}  // namespace tavlin::devices::testing
