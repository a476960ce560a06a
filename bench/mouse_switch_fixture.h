// The mouse through its receiver with two stored profiles (one with a macro on a key), shared by the
// benches that switch its profile.
#pragma once

#include <json/value.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "devices/folder_macro_hooks.h"
#include "files/storage.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::bench {

// Profile i is written to the file named kProfiles[i] plus ".Json", and the driver starts on
// kProfiles[0], so switching to the other entry always changes profile.
inline constexpr const char* kProfiles[] = {"2026_01_01_00_00_00_001", "2026_01_01_00_00_00_002"};
// One entry per mouse key, 11 in all, matching setup.keyCount below; each becomes both the key's
// Assignment and its DefaultAssignment.
inline constexpr uint32_t kMouseDefaults[] = {0x100100, 0x100200, 0x100400, 0x101000, 0x100800, 0x130100,
                                              0x130200, 0x130300, 0xA01B00, 0x169001, 0x147802};

// The user's data folder of the run, in a fresh temporary folder.
inline std::filesystem::path UseTemporaryDataHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlin-bench-XXXXXX").string();
  // mkdtemp overwrites the trailing XXXXXX in place, which is why the pattern lives in a writable
  // std::string.
  const char* made = ::mkdtemp(pattern.data());
  // Overwriting XDG_DATA_HOME redirects the data folder for the rest of the process; if the folder
  // cannot be made, the environment is left alone and an empty path is returned.
  if (made) ::setenv("XDG_DATA_HOME", made, 1);
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// Variants 0 and 1 differ in red, active DPI stage and every stage's DPI, so a switch sends
// different settings: stage i gets 4*(i+1)+variant, giving 5 to 21 for variant 1.
inline Json::Value Profile(int variant) {
  Json::Value device(Json::objectValue);
  device["LightInfo"]["SelectItem"] = 3;
  device["LightInfo"]["Light"] = 4;
  device["LightInfo"]["Red"] = 10 * variant;
  device["DPIStages"]["StageActive"] = variant;
  for (int i = 0; i < 5; ++i) {
    Json::Value stage;
    stage["StageActive"] = 1;
    stage["StageDPIX"] = 4 * (i + 1) + variant;
    stage["StageDPIY"] = 4 * (i + 1) + variant;
    device["DPIStages"]["StageDPIs"].append(stage);
  }
  for (std::size_t key = 0; key < std::size(kMouseDefaults); ++key) {
    Json::Value entry;
    // Key 4 runs macro 0 once; the others keep their default.
    entry["Assignment"] = key == 4 ? 0x700000 : static_cast<Json::Int>(kMouseDefaults[key]);
    entry["DefaultAssignment"] = static_cast<Json::Int>(kMouseDefaults[key]);
    device["KeyList"].append(entry);
  }
  Json::Value file;
  file["profilename"] = "bench " + std::to_string(variant);
  file["Device"].append(device);
  return file;
}

inline void WriteProductFiles(const std::filesystem::path& folder) {
  for (int i = 0; i < 2; ++i)
    profiles::WriteJson(folder / (std::string(kProfiles[i]) + ".Json"), Profile(i));
  Json::Value list;
  list["MacroInfo"][0]["MacroName"] = "burst";
  list["MacroInfo"][0]["Guid"] = "m0";
  profiles::WriteJson(folder / "macro.config", list);
  Json::Value events;
  events["MacroName"] = "burst";
  events["Guid"] = "m0";
  events["Version"] = 64;
  // Twenty events pair up as down then up on the same button: i/2 runs buttons 4 to 13, each with
  // a 10 delay.
  for (int i = 0; i < 20; ++i) {
    Json::Value event;
    event["Type"] = 10;
    event["Button"] = 4 + i / 2;
    event["Action"] = i % 2 == 0 ? "down" : "up";
    event["Delay"] = "10";
    events["Events"].append(event);
  }
  profiles::WriteJson(folder / "m0.mac", events);
}

// The mouse's driver on its first profile, not yet connected.
inline auto MakeMouseDriver() {
  devices::MouseDriverOptions options;
  options.macros = std::make_shared<devices::FolderMacroHooks>();
  auto driver = devices::MakeDriverPtr<devices::MouseDriver>(nullptr, std::move(options));
  devices::DriverSetup setup;
  setup.keyCount = 11;
  setup.lightCount = 15;
  setup.folderName = "mouse";
  // The first profile here must match the file WriteProductFiles writes for kProfiles[0].
  setup.profileUuid = kProfiles[0];
  setup.identity.deviceType = 6;
  setup.pageVariant = 1;
  driver->Configure(setup);
  return driver;
}

}  // namespace tavlin::bench
