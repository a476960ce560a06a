#pragma once

// The pad's own part of its driver fixture (devices/driver_fixture.h): its profile written the way the
// program writes it, and where the pad keeps its settings.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/driver_fixture.h"
#include "products/pad/mouse_pad_driver.h"

namespace tavlin::devices::testing {

inline constexpr const char* kPadProfileUuid = "2026_03_04_10_20_30_400";

struct PadFixture : DriverFixture<MousePadDriver> {
  explicit PadFixture(PadDriverOptions options = {}, bool connect = true)
      : DriverFixture(sim::Product::MousePad, kPadProfileUuid, sim::test::InstantScenario()) {
    Make(std::move(options), sim::Connection::Cable);
    driver->SetEffectiveFocus(true);  // the window is in front: the preview feeds its picture
    if (connect) Connect(sim::Connection::Cable);
  }

  sim::SimDevice& pad() { return simulated(); }
  std::filesystem::path ProfilePath() const { return testing::ProfilePath(product, uuid); }
  // Writes the current profile's file with these light settings.
  void WriteProfile(const profiles::LightInfoRecord& light, const std::string& name = "Desk") {
    Json::Value device(Json::objectValue);
    device["LightInfo"] = LightInfoJson(light);
    device["LightList"] = Json::Value(Json::arrayValue);
    WriteProfileFile(uuid, ProfileFileJson(name, uuid, device));
  }
  // What the pad keeps of block `page` (the 21 bytes the host writes, or all 64).
  std::vector<uint8_t> PadBlockBytes(int blockPage, std::size_t length = kPadWrittenBytes) {
    return pad().ReadMemory(sim::Region::Config, PadBlockOffset(blockPage), length);
  }
  void SetPadBlock(int blockPage, const std::vector<uint8_t>& bytes) {
    pad().WriteMemory(sim::Region::Config, PadBlockOffset(blockPage), bytes);
  }
};

}  // namespace tavlin::devices::testing
