#pragma once

// The mouse as the profile-switch tests take it: on its cable or receiver, its desk profile in use and
// "Gaming" to switch to. What of Gaming the mouse must hold and the file must keep is said here once for
// every switch test.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/profile_switch.h"
#include "mouse/mouse_fixture.h"

namespace tavlin::devices::testing {

struct MouseSwitch : MouseFixture {
  static constexpr const char* kName = "Mouse";
  static constexpr const char* kGamingUuid = kOtherMouseUuid;
  // The packets the mouse is made to miss: one part way through the key table, one of the settings.
  static constexpr int kKeyTablePacket = 1;
  static constexpr int kSettingsPacket = 1;
  static constexpr profiles::DefaultAssignment kLetterA{0x20, 0x00, 0x04};

  explicit MouseSwitch(sim::Connection via, std::shared_ptr<KeyMacroHooks> hooks = nullptr)
      : MouseFixture(via, true, MouseDriverOptions{{}, std::move(hooks), {}}) {
    WriteProfile(MouseProfile{});
    WriteProfile(Gaming(), kGamingUuid);
    driver->InitialSync();
    factoryKeys = KeyTable();
  }

  static MouseProfile Gaming() {
    MouseProfile profile;
    profile.name = "Gaming";
    profile.light = PadLight(1, 2, 3, 1, 7, 8, 9);
    profile.stages = {Stage(1, 40, 1, 1, 1), Stage(1, 60, 2, 2, 2)};
    profile.currentStage = 1;
    profile.reportStage = 4;
    profile.assigned = {{0, kLetterA}};
    return profile;
  }
  ProfileSwitchResult Switch() { return SwitchProfile(*driver, kGamingUuid, {1920, 1080}); }
  bool GamingBlockOnDevice() {
    const std::vector<uint8_t> block = Block(0);
    return block[1] == 1 && block[11] == 4 && block[12] == 1 && block[14 + 2] == 40 && block[14 + 18] == 0;
  }
  // Gaming's own member in its file.
  bool GamingSaved() { return SavedDevice(kGamingUuid)["ReportStages"]["StageActive"] == 4; }
  void ExpectGamingShown() {
    ASSERT_TRUE(page.state);
    EXPECT_EQ(page.state->stages.size(), 2u);
  }

  std::vector<uint8_t> factoryKeys;
};

}  // namespace tavlin::devices::testing
