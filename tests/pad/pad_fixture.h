#pragma once

// A mouse pad driver connected to the simulated pad over its cable, with its files in a folder of its
// own and a page that records what the driver showed it.

#include <gtest/gtest.h>
#include <json/value.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/storage.h"
#include "products/pad/mouse_pad_driver.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"
#include "support/data_home.h"

namespace tavlin::devices::testing {

inline constexpr const char* kPadProfileUuid = "2026_03_04_10_20_30_400";

struct RecordingPage final : DevicePageSink {
  void RefreshPage() override { ++refreshes; }
  void ShowLightSettings(const profiles::LightInfoRecord& settings) override { shownSettings = settings; }
  void ShowPower(const PowerStatus& status) override { power = status; }
  void ShowProfileName(const std::string& name) override { profileName = name; }

  int refreshes = 0;
  std::optional<profiles::LightInfoRecord> shownSettings;
  std::optional<PowerStatus> power;
  std::string profileName;
};

using tavlin::testing::DataHome;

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

struct PadFixture {
  explicit PadFixture(PadDriverOptions options = {}, bool connect = true)
      : backend(sim::test::InstantScenario()),
        driver(MakeDriverPtr<MousePadDriver>(nullptr, std::move(options))) {
    DriverSetup setup;
    setup.pageSkinFile = "XML\\DeviceXml\\mousepaddevice.xml";
    setup.lightCount = 15;
    setup.classIndex = 2;
    setup.profileUuid = kPadProfileUuid;
    setup.folderName = "MousePad";
    setup.pageVariant = 2;
    driver->Configure(setup);
    driver->SetPageSink(&page);
    driver->SetEffectiveFocus(true);  // the window is in front: the preview feeds its picture
    if (connect) {
      EXPECT_TRUE(sim::ConnectCommands(backend, sim::Product::MousePad, sim::Connection::Cable,
                                       driver->connection()));
    }
  }
  ~PadFixture() { driver.reset(); }

  sim::SimDevice& pad() { return backend.Device(sim::Product::MousePad); }
  std::filesystem::path ProfilePath() const {
    return profiles::ProductFolder("MousePad") / (std::string(kPadProfileUuid) + ".Json");
  }
  // Writes the current profile's file with these light settings.
  void WriteProfile(const profiles::LightInfoRecord& light, const std::string& name = "Desk") {
    Json::Value info(Json::objectValue);
    info["SelectItem"] = light.mode;
    info["Light"] = light.brightness;
    info["Speed"] = light.speed;
    info["Fx"] = light.direction;
    info["MultiColor"] = light.multiColor;
    info["Red"] = light.red;
    info["Green"] = light.green;
    info["Blue"] = light.blue;
    Json::Value device(Json::objectValue);
    device["LightInfo"] = info;
    device["LightList"] = Json::Value(Json::arrayValue);
    Json::Value file(Json::objectValue);
    file["profilename"] = name;
    file["profileUUID"] = kPadProfileUuid;
    file["Device"].append(device);
    ASSERT_TRUE(profiles::WriteJson(ProfilePath(), file));
  }
  // What the pad keeps of block `page` (the 21 bytes the host writes, or all 64).
  std::vector<uint8_t> PadBlockBytes(int blockPage, std::size_t length = kPadWrittenBytes) {
    return pad().ReadMemory(sim::Region::Config, PadBlockOffset(blockPage), length);
  }
  void SetPadBlock(int blockPage, const std::vector<uint8_t>& bytes) {
    pad().WriteMemory(sim::Region::Config, PadBlockOffset(blockPage), bytes);
  }
  void SetActiveProfile(uint8_t profile) {
    pad().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{profile});
  }

  DataHome home;
  sim::SimBackend backend;
  RecordingPage page;
  std::unique_ptr<MousePadDriver, DriverDeleter> driver;
};

}  // namespace tavlin::devices::testing
