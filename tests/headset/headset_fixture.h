#pragma once

// The headset's own part of its driver fixture (devices/driver_fixture.h): the simulated audio chip as
// its audio side, which can be prepared before the device starts its audio, and its profile record.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/driver_fixture.h"
#include "headset/audio_property_names.h"
#include "headset/simulated_audio_chip.h"
#include "products/headset/vi6533_device.h"

namespace tavlin::headset::testing {

using devices::testing::DataHome;
using devices::testing::RecordingPage;

inline constexpr const char* kHeadsetProfileUuid = "2026_05_06_07_08_09_100";

struct HeadsetFixture : devices::testing::DriverFixture<CTessaroVI6533Device> {
  // `prepareChip` runs on the chip before the device first uses it; `withChip` false: no library.
  explicit HeadsetFixture(std::function<void(SimulatedAudioChip&)> prepareChip = {}, bool withChip = true,
                          bool connect = true)
      : DriverFixture(sim::Product::Headset, kHeadsetProfileUuid, sim::test::InstantScenario()) {
    HeadsetOptions options;
    options.makeAudioLibrary = [this, prepareChip, withChip]() -> std::unique_ptr<AudioChipLibrary> {
      if (library) return library();
      if (!withChip) return nullptr;
      auto made = std::make_unique<SimulatedAudioChip>();
      if (prepareChip) prepareChip(*made);
      chip = made.get();
      return made;
    };
    Make(std::move(options), sim::Connection::Cable);
    driver->SetCurrentUuid(kHeadsetProfileUuid);
    if (connect) Connect(sim::Connection::Cable);
  }
  // The device goes before the chip and the library it may still reach.
  ~HeadsetFixture() { driver.reset(); }

  sim::SimDevice& headset() { return simulated(); }
  std::filesystem::path ProfilePath() const { return devices::testing::ProfilePath(product, uuid); }
  Json::Value DeviceDocument() const { return profiles::ReadJson(ProfilePath())["Device"][0]; }
  Json::Value SystemStages() const { return DeviceDocument()["SystemSetStages"]; }
  // Writes the profile file with this headset record (keys as the profile keeps them).
  void WriteProfile(const profiles::HeadsetSystemRecord& record) {
    profiles::CVi6533Profiledata data;
    data.SetProfilePath(ProfilePath());
    data.SetTemplatePath(profiles::TemplatePath("HD"));
    data.Load(ProfilePath());
    data.SetHeadsetSystem(record);
    ASSERT_TRUE(data.Save());
  }

  SimulatedAudioChip* chip = nullptr;  // owned by the device's bridge
  // Another audio side instead of the simulated chip, when set before the device starts its audio.
  std::function<std::unique_ptr<AudioChipLibrary>()> library;
};

}  // namespace tavlin::headset::testing
