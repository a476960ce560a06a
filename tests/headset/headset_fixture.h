#pragma once

// A headset device connected to the simulated headset over its cable, with its files in a folder of
// its own and the simulated audio chip as its audio side. The chip can be prepared before the device
// starts its audio; tests read the chip's properties and the profile file on disk.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/storage.h"
#include "headset/audio_property_names.h"
#include "headset/simulated_audio_chip.h"
#include "pad/pad_fixture.h"
#include "products/headset/vi6533_device.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"
#include "sim/sim_test_support.h"

namespace tavlin::headset::testing {

using devices::testing::DataHome;
using devices::testing::RecordingPage;

inline constexpr const char* kHeadsetProfileUuid = "2026_05_06_07_08_09_100";

struct HeadsetFixture {
  // `prepareChip` runs on the chip before the device first uses it; `withChip` false: no library.
  explicit HeadsetFixture(std::function<void(SimulatedAudioChip&)> prepareChip = {}, bool withChip = true,
                          bool connect = true)
      : backend(sim::test::InstantScenario()) {
    HeadsetOptions options;
    options.makeAudioLibrary = [this, prepareChip, withChip]() -> std::unique_ptr<AudioChipLibrary> {
      if (library) return library();
      if (!withChip) return nullptr;
      auto made = std::make_unique<SimulatedAudioChip>();
      if (prepareChip) prepareChip(*made);
      chip = made.get();
      return made;
    };
    device = devices::MakeDriverPtr<CTessaroVI6533Device>(nullptr, std::move(options));
    devices::DriverSetup setup;
    setup.pageSkinFile = "XML\\DeviceXml\\vi6533device.xml";
    setup.lightCount = 13;
    setup.classIndex = 3;
    setup.profileUuid = kHeadsetProfileUuid;
    setup.folderName = "HD";
    setup.pageVariant = 3;
    device->Configure(setup);
    device->SetCurrentUuid(kHeadsetProfileUuid);
    device->SetPageSink(&page);
    if (connect) {
      EXPECT_TRUE(sim::ConnectCommands(backend, sim::Product::Headset, sim::Connection::Cable,
                                       device->connection()));
    }
  }
  ~HeadsetFixture() { device.reset(); }

  sim::SimDevice& headset() { return backend.Device(sim::Product::Headset); }
  std::filesystem::path ProfilePath() const {
    return profiles::ProductFolder("HD") / (std::string(kHeadsetProfileUuid) + ".Json");
  }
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

  DataHome home;
  sim::SimBackend backend;
  RecordingPage page;
  SimulatedAudioChip* chip = nullptr;  // owned by the device's bridge
  // Another audio side instead of the simulated chip, when set before the device starts its audio.
  std::function<std::unique_ptr<AudioChipLibrary>()> library;
  std::unique_ptr<CTessaroVI6533Device, devices::DriverDeleter> device;
};

}  // namespace tavlin::headset::testing
