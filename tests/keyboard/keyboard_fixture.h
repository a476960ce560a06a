#pragma once

// The keyboard's own part of its driver fixture (devices/driver_fixture.h): its page state, its profile
// record written the way the program writes it, and where the keyboard keeps its settings and lights.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/driver_fixture.h"
#include "products/keyboard/keyboard_driver.h"

namespace tavlin::devices::testing {

inline constexpr const char* kKeyboardUuid = "2026_02_03_04_05_06_100";
inline constexpr const char* kOtherKeyboardUuid = "2026_02_03_04_05_06_200";

struct KeyboardPage final : RecordingPage, StateRecord<KeyboardPageState> {
  void ShowKeyboardState(const KeyboardPageState& shown) override { Record(shown); }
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
  Json::Value File(const std::string& uuid) const { return ProfileFileJson(name, uuid, Device()); }
};

inline Json::Value KeyboardProfile::Device() const {
  Json::Value device(Json::objectValue);
  Json::Value& info = device["LightInfo"];
  info = LightInfoJson(light);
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
  device["KeyList"] = KeyListJson(profiles::kKeyboardDefaultKeys.data(), profiles::kKeyboardKeyCount, assigned);
  return device;
}

struct KeyboardFixture : DriverFixture<KeyboardDriver, KeyboardPage> {
  explicit KeyboardFixture(sim::Connection via = sim::Connection::Cable, bool connect = true,
                           KeyboardDriverOptions options = {})
      : DriverFixture(sim::Product::Keyboard, kKeyboardUuid, OnBothLinks(sim::Product::Keyboard)) {
    Make(std::move(options), via);
    if (connect) Connect(via);
  }

  sim::SimDevice& keyboard() { return simulated(); }
  static std::filesystem::path ProfilePath(const std::string& which = kKeyboardUuid) {
    return testing::ProfilePath(sim::Product::Keyboard, which);
  }
  void WriteProfile(const KeyboardProfile& profile, const std::string& which = kKeyboardUuid) {
    WriteProfileFile(which, profile.File(which));
  }
  // What the keyboard keeps of the settings block of profile `blockPage` (64 bytes at 64 x page).
  std::vector<uint8_t> Block(int blockPage) {
    return keyboard().ReadMemory(sim::Region::Config, 64 * static_cast<std::size_t>(blockPage), 64);
  }
  void SetBlock(int blockPage, std::size_t at, const std::vector<uint8_t>& bytes) {
    keyboard().WriteMemory(sim::Region::Config, 64 * static_cast<std::size_t>(blockPage) + at, bytes);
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
};

}  // namespace tavlin::devices::testing
