/*
 * Builds the mouse's part of the driver test fixture: a MouseDriver tied to a simulated mouse over
 * the cable or the receiver, profile files in the program's JSON form, and access to the settings
 * blocks in the mouse's config memory. A MouseProfile holds the values a test changes; Device()
 * turns them into the device object, File() wraps it with the name and uuid, and WriteProfile puts
 * it where LoadProfile or a switch will read it, so profiles are written before they are loaded.
 * Block and SetBlock address page p at p times kMouseBlockStride, reading what a write left or
 * planting what a read should find. MousePage keeps what the driver shows.
 */
#pragma once

// The mouse's own part of its driver fixture (devices/driver_fixture.h): its page state, its profile
// record written the way the program writes it, and where the mouse keeps its settings.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/driver_fixture.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices::testing {

// Each uuid names a profile file; the fixture's driver starts on kMouseUuid, and kOtherMouseUuid
// is the profile tests load or switch to.
inline constexpr const char* kMouseUuid = "2026_01_02_03_04_05_600";
inline constexpr const char* kOtherMouseUuid = "2026_01_02_03_04_05_700";

// Records each state the driver passes to ShowMouseState, which tests then read back as
// page.state.
struct MousePage final : RecordingPage, StateRecord<MousePageState> {
  void ShowMouseState(const MousePageState& shown) override { Record(shown); }
};

// One step count for both axes with separateXY 0; the colour defaults to black.
inline profiles::DpiStageRecord Stage(uint8_t enabled, uint16_t steps, uint8_t r = 0, uint8_t g = 0,
                                      uint8_t b = 0) {
  return {enabled, 0, steps, steps, r, g, b};
}

// A mouse profile as the program keeps it, with every member the driver reads.
struct MouseProfile {
  std::string name = "Desk";
  profiles::LightInfoRecord light = PadLight(3, 4, 1, 0, 0x10, 0x20, 0x30);
  // Five enabled stages, current stage 1 and report stage 2; tests that leave the defaults check
  // against them, such as the light's mode 3.
  std::vector<profiles::DpiStageRecord> stages = {Stage(1, 2, 255, 0, 0), Stage(1, 6, 0, 255, 0),
                                                  Stage(1, 14, 0, 0, 255), Stage(1, 30, 255, 255, 0),
                                                  Stage(1, 46, 255, 0, 255)};
  int currentStage = 1;
  int reportStage = 2;
  std::vector<profiles::CorrectionEntry> corrections;
  // Assignments by key; keys not listed keep their default.
  std::vector<std::pair<std::size_t, profiles::DefaultAssignment>> assigned;

  Json::Value Device() const;
  Json::Value File(const std::string& uuid) const { return ProfileFileJson(name, uuid, Device()); }
};

// Key names stand as the program reads them; the system values are fixed because no test here
// changes them.
inline Json::Value MouseProfile::Device() const {
  Json::Value device(Json::objectValue);
  device["LightInfo"] = LightInfoJson(light);
  device["LightList"] = Json::Value(Json::arrayValue);
  Json::Value& dpi = device["DPIStages"];
  // The current stage is DPIStages.StageActive, which a read from the mouse rewrites; the report
  // stage sits apart under ReportStages.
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
  // Every key takes its entry from kMouseDefaultKeys except those listed in assigned.
  device["KeyList"] = KeyListJson(profiles::kMouseDefaultKeys.data(), profiles::kMouseKeyCount, assigned);
  return device;
}

struct MouseFixture : DriverFixture<MouseDriver, MousePage> {
  // Make builds the driver for the link; connect false leaves it with no link, for the
  // NotExchanged cases.
  explicit MouseFixture(sim::Connection via = sim::Connection::Cable, bool connect = true,
                        MouseDriverOptions options = {})
      : DriverFixture(sim::Product::Mouse, kMouseUuid, OnBothLinks(sim::Product::Mouse)) {
    Make(std::move(options), via);
    if (connect) Connect(via);
  }

  sim::SimDevice& mouse() { return simulated(); }
  // Static so a test can write a profile file without a fixture.
  static std::filesystem::path ProfilePath(const std::string& which = kMouseUuid) {
    return testing::ProfilePath(sim::Product::Mouse, which);
  }
  void WriteProfile(const MouseProfile& profile, const std::string& which = kMouseUuid) {
    WriteProfileFile(which, profile.File(which));
  }
  // What the mouse keeps of the block of settings page `blockPage`.
  std::vector<uint8_t> Block(int blockPage, std::size_t length = kMouseBlockWritten) {
    return mouse().ReadMemory(sim::Region::Config, kMouseBlockStride * static_cast<std::size_t>(blockPage),
                              length);
  }
  // Plants bytes at `at` within the page, as if they had been set on the mouse, for a later read
  // to pick up.
  void SetBlock(int blockPage, std::size_t at, const std::vector<uint8_t>& bytes) {
    mouse().WriteMemory(sim::Region::Config, kMouseBlockStride * static_cast<std::size_t>(blockPage) + at,
                        bytes);
  }
};

}  // namespace tavlin::devices::testing
