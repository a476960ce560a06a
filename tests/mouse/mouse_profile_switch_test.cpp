// Switching the mouse to another profile over the cable and through the receiver, including a mouse that
// leaves reach part way: what the mouse keeps, what is saved, and what the switch reports.
#include <gtest/gtest.h>

#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using profiles::DefaultAssignment;
using sim::Connection;
using sim::FaultKind;

// Command codes counted to tell whether the settings and the key table were sent.
constexpr uint8_t kWriteConfig = 0x06;
constexpr uint8_t kWriteKeyTable = 0x09;
// The assignment Gaming gives key 0, looked for on the mouse by GamingKeysOnMouse.
constexpr DefaultAssignment kLetterA{0x20, 0x00, 0x04};
constexpr ScreenSize kScreen{1920, 1080};

// Differs from the default profile in mode, stage count, report stage and key 0, so each one can
// be seen on the mouse.
MouseProfile Gaming() {
  MouseProfile profile;
  profile.name = "Gaming";
  profile.light = PadLight(1, 2, 3, 1, 7, 8, 9);
  profile.stages = {Stage(1, 40, 1, 1, 1), Stage(1, 60, 2, 2, 2)};
  profile.currentStage = 1;
  profile.reportStage = 4;
  profile.assigned = {{0, kLetterA}};
  return profile;
}

struct SwitchFixture : MouseFixture {
  explicit SwitchFixture(Connection via, MouseDriverOptions options = {})
      : MouseFixture(via, true, std::move(options)) {
    // The default profile is current at InitialSync; Gaming is the switch target.
    WriteProfile(MouseProfile{});
    WriteProfile(Gaming(), kOtherMouseUuid);
    driver->InitialSync();
    // The key table before any switch, for the cases where keys must not be sent.
    factoryKeys = KeyTable();
  }
  ProfileSwitchResult Switch() { return SwitchProfile(*driver, kOtherMouseUuid, kScreen); }
  bool GamingKeysOnMouse() { return KeyAt(PositionOf(0)) == Triple(kLetterA); }
  // Byte 1 is mode 1, byte 11 report stage 4, byte 12 current stage 1, byte 16 the low byte of
  // stage 0's 40 steps, and byte 32 the enabled byte of stage 2, which Gaming lacks.
  bool GamingBlockOnMouse() {
    const std::vector<uint8_t> block = Block(0);
    return block[1] == 1 && block[11] == 4 && block[12] == 1 && block[14 + 2] == 40 && block[14 + 18] == 0;
  }

  std::vector<uint8_t> factoryKeys;
};

class MouseProfileSwitch : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseProfileSwitch, TheMouseTakesTheWholeProfile) {
  SwitchFixture f(GetParam());
  const ProfileSwitchResult result = f.Switch();
  EXPECT_TRUE(result.complete());
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.settings, kStatusSuccess);
  EXPECT_EQ(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusSuccess);
  EXPECT_TRUE(result.saved);
  EXPECT_TRUE(f.GamingBlockOnMouse());
  EXPECT_TRUE(f.GamingKeysOnMouse());
  EXPECT_EQ(f.driver->currentUuid(), kOtherMouseUuid);
  EXPECT_EQ(f.driver->GetProfileName(), "Gaming");
  ASSERT_TRUE(f.page.state);
  // The page shows Gaming's two stages, not the default's five.
  EXPECT_EQ(f.page.state->stages.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Links, MouseProfileSwitch,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(MouseProfileSwitchUnreachable, LeavingReachDuringTheKeyTableIsAFailedSwitch) {
  SwitchFixture f(Connection::Receiver);
  // The fault is aimed at the key table write, so the settings have already gone through.
  f.mouse().InjectFault({FaultKind::GoOutOfReach, kWriteKeyTable, 1, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kKeys);
  EXPECT_EQ(result.settings, kStatusSuccess);
  EXPECT_EQ(result.keys, kStatusWirelessUnreachable);
  EXPECT_TRUE(f.GamingBlockOnMouse());
  // The profile is the host's: it is saved whatever the mouse took.
  EXPECT_TRUE(result.saved);
  // Device[0] of the saved file carries Gaming's report stage 4.
  EXPECT_EQ(profiles::ReadJson(f.ProfilePath(kOtherMouseUuid))["Device"][0]["ReportStages"]["StageActive"],
            4);
}

TEST(MouseProfileSwitchUnreachable, SettingsTheMouseDidNotTakeAreFollowedByNoKeys) {
  SwitchFixture f(Connection::Receiver);
  // A moment out of reach: one settings packet is lost, and the mouse answers again right after.
  f.mouse().InjectFault({FaultKind::ReceiverUnreachable, kWriteConfig, 1, 1, {}});
  // The switch stops at the failed settings step: keys are never sent and report NotExchanged, the
  // mouse keeps its factory key table, and the profile is still saved.
  const ProfileSwitchResult result = f.Switch();
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusWirelessUnreachable);
  EXPECT_EQ(result.keys, kStatusNotExchanged);
  EXPECT_EQ(f.mouse().CommandCount(kWriteKeyTable), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
  EXPECT_TRUE(result.saved);
}

TEST(MouseProfileSwitchUnreachable, AMouseAwayFromTheStartReceivesNothing) {
  SwitchFixture f(Connection::Receiver);
  f.mouse().SetOnline(false);
  // Counted after InitialSync's own traffic, so only writes made by the switch would raise it.
  const uint64_t writes = f.mouse().CommandCount(kWriteConfig);
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusNotExchanged);
  EXPECT_EQ(f.mouse().CommandCount(kWriteConfig), writes);
  EXPECT_EQ(f.driver->GetProfileName(), "Gaming");  // shown all the same
  EXPECT_TRUE(result.saved);
}

// Macro hooks whose image never fits.
struct TooLargeHooks final : KeyMacroHooks {
  void RepairMacroAssignments(std::vector<profiles::KeyListEntry>&, const MacroProduct&) override {}
  std::vector<std::string> CollectUsedMacros(const std::vector<profiles::KeyListEntry>&,
                                             const MacroProduct&) override {
    return {"long"};
  }
  void NumberMacroAssignments(std::vector<profiles::KeyListEntry>&, const MacroProduct&) override {}
  int UploadMacros(const std::vector<std::string>&, const MacroProduct&) override { return 3; }
};

TEST(MouseProfileSwitchMacros, MacrosThatDoNotFitStopTheKeysAndTheSave) {
  // The second member of the options is the macro hooks.
  SwitchFixture f(Connection::Cable, MouseDriverOptions{{}, std::make_shared<TooLargeHooks>(), {}});
  const std::string before = profiles::ReadTextFile(f.ProfilePath(kOtherMouseUuid));
  const ProfileSwitchResult result = f.Switch();
  // Macros follow the settings, so the block is already on the mouse; the failure stops the keys
  // and the save, leaving the file's text unchanged.
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  EXPECT_EQ(result.macros, 3);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(f.mouse().CommandCount(kWriteKeyTable), 0u);
  EXPECT_TRUE(f.GamingBlockOnMouse());
  EXPECT_EQ(profiles::ReadTextFile(f.ProfilePath(kOtherMouseUuid)), before);
}

}  // namespace
}  // namespace tavlin::devices::testing
