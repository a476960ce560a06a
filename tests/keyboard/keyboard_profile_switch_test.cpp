// Switching the keyboard to another profile over the cable and through the receiver, with the macros its
// keys run, including a keyboard that leaves reach part way: what the keyboard keeps, what is saved, and
// what the switch reports.
#include <gtest/gtest.h>

#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "keyboard_fixture.h"
#include "macros/macro_test_files.h"
#include "sim/macro_image_reader.h"

namespace tavlin::devices::testing {
namespace {

using macros::testing::Keystrokes;
using macros::testing::WriteEvents;
using macros::testing::WriteList;
using profiles::DefaultAssignment;
using sim::Connection;
using sim::FaultKind;
using sim::ReplayedEvent;

constexpr uint8_t kWriteConfig = 0x06;
constexpr uint8_t kWriteKeyTable = 0x09;
constexpr uint8_t kWriteMacros = 0x15;
constexpr uint8_t kKeyEvent = 10;
constexpr ScreenSize kScreen{1920, 1080};
constexpr DefaultAssignment kLetterA{0x20, 0x00, 0x04};
// Key 18 (a plain key) repeats macro 2 three times, key 64 runs macro 1 in mode 1: in key order, the
// image holds macro 2 then macro 1.
constexpr std::size_t kFirstMacroKey = 18;
constexpr std::size_t kSecondMacroKey = 64;

KeyboardDriverOptions FolderHooks() {
  KeyboardDriverOptions options;
  options.macros = std::make_shared<FolderMacroHooks>();
  return options;
}

KeyboardProfile Gaming() {
  KeyboardProfile profile;
  profile.name = "Gaming";
  profile.light = PadLight(5, 2, 4, 1, 7, 8, 9);
  profile.system = {10, 1, 0, 3, 1, 0};
  profile.assigned = {{0, kLetterA}, {kFirstMacroKey, {0x71, 2, 3}}, {kSecondMacroKey, {0x70, 1, 1}}};
  return profile;
}

struct SwitchFixture : KeyboardFixture {
  explicit SwitchFixture(Connection via) : KeyboardFixture(via, true, FolderHooks()) {
    WriteProfile(KeyboardProfile{});
    WriteProfile(Gaming(), kOtherKeyboardUuid);
    WriteList(Folder(), {{"unused", "m0"}, {"burst", "m1"}, {"click", "m2"}});
    WriteEvents(Folder(), "m0", Keystrokes(3));
    WriteEvents(Folder(), "m1", {{kKeyEvent, 0x05, true, 20}, {kKeyEvent, 0x05, false, 40}});
    WriteEvents(Folder(), "m2", {{1, 0x01, true, 7}});
    driver->InitialSync();
    driver->StopPreview();
    factoryKeys = KeyTable();
  }
  static std::filesystem::path Folder() { return profiles::ProductFolder("keyboard"); }
  ProfileSwitchResult Switch() { return SwitchProfile(*driver, kOtherKeyboardUuid, kScreen); }
  bool GamingBlockOnKeyboard() {
    const std::vector<uint8_t> block = Block(0);
    return block[2] == 2 && block[3] == 0 && block[5] == 1 && block[6] == 7 && block[19] == 1 &&
           block[20] == 0 && block[22] == 3;
  }

  std::vector<uint8_t> factoryKeys;
};

class KeyboardProfileSwitch : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardProfileSwitch, TheKeyboardTakesTheWholeProfile) {
  SwitchFixture f(GetParam());
  const ProfileSwitchResult result = f.Switch();
  EXPECT_TRUE(result.complete());
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.settings, kStatusSuccess);
  EXPECT_EQ(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusSuccess);
  EXPECT_TRUE(result.saved);
  EXPECT_TRUE(f.GamingBlockOnKeyboard());
  EXPECT_EQ(f.driver->GetProfileName(), "Gaming");

  // The macro image holds the macros the keys run, in key order: macro 2 ("click") then 1 ("burst").
  const auto image = sim::ReadMacroMemory(f.keyboard().ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->totalSize, 16 + 6 * 2 + 4 * 3);
  ASSERT_EQ(image->macros.size(), 2u);
  EXPECT_EQ(image->macros[0], (std::vector<ReplayedEvent>{{7, 1, true, 0x01}}));
  EXPECT_EQ(image->macros[1],
            (std::vector<ReplayedEvent>{{20, kKeyEvent, true, 0x05}, {40, kKeyEvent, false, 0x05}}));
  // The keys run them by their place in the image, mode byte kept.
  EXPECT_EQ(f.KeyAt(f.PositionOf(kFirstMacroKey)), (std::vector<uint8_t>{0x71, 0x00, 0x03}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(kSecondMacroKey)), (std::vector<uint8_t>{0x70, 0x01, 0x01}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(0)), Triple(kLetterA));
  // The other plain keys keep their default.
  for (std::size_t key : {19, 20, 104})
    EXPECT_EQ(f.KeyAt(f.PositionOf(key)), (std::vector<uint8_t>{0x20, 0, 0})) << key;
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardProfileSwitch,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardProfileSwitchUnreachable, LeavingReachDuringTheKeyTableIsAFailedSwitch) {
  SwitchFixture f(Connection::Receiver);
  f.keyboard().InjectFault({FaultKind::GoOutOfReach, kWriteKeyTable, 3, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kKeys);
  EXPECT_EQ(result.settings, kStatusSuccess);
  EXPECT_EQ(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusWirelessUnreachable);
  EXPECT_TRUE(f.GamingBlockOnKeyboard());
  // The profile is the host's: it is saved whatever the keyboard took.
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(profiles::ReadJson(f.ProfilePath(kOtherKeyboardUuid))["Device"][0]["SystemStages"]["PollingRate"],
            3);
}

TEST(KeyboardProfileSwitchUnreachable, LeavingReachDuringTheMacrosSendsNoKeys) {
  SwitchFixture f(Connection::Receiver);
  f.keyboard().InjectFault({FaultKind::GoOutOfReach, kWriteMacros, 1, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  EXPECT_LT(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusNotExchanged);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteKeyTable), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(KeyboardProfileSwitchUnreachable, SettingsTheKeyboardDidNotTakeAreFollowedByNothing) {
  SwitchFixture f(Connection::Receiver);
  f.keyboard().InjectFault({FaultKind::ReceiverUnreachable, kWriteConfig, 0, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusWirelessUnreachable);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteMacros), 0u);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteKeyTable), 0u);
  EXPECT_TRUE(result.saved);
}

TEST(KeyboardProfileSwitchUnreachable, AKeyboardAwayFromTheStartReceivesNothing) {
  SwitchFixture f(Connection::Receiver);
  f.keyboard().SetOnline(false);
  const uint64_t writes = f.keyboard().CommandCount(kWriteConfig);
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusNotExchanged);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteConfig), writes);
  EXPECT_EQ(f.driver->GetProfileName(), "Gaming");  // shown all the same
}

TEST(KeyboardProfileSwitchMacros, MacrosTooLargeForTheKeyboardStopTheSwitch) {
  SwitchFixture f(Connection::Cable);
  // The keyboard holds 32 x 128 = 4096 bytes; macro 2 now has 1100 events.
  WriteEvents(SwitchFixture::Folder(), "m2", Keystrokes(550));
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  // 16 + 12 + 4 x (1100 + 2) = 4436; (4436 - 4096) / 4 + 1 = 86 events too many.
  EXPECT_EQ(result.macros, 86);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(KeyboardProfileSwitchMacros, AKeyRunningAMacroThatIsGoneGetsItsDefaultBack) {
  SwitchFixture f(Connection::Cable);
  // Macro 2 was deleted since the profile was saved: the list holds two macros.
  WriteList(SwitchFixture::Folder(), {{"unused", "m0"}, {"burst", "m1"}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_TRUE(result.complete());
  EXPECT_EQ(f.KeyAt(f.PositionOf(kFirstMacroKey)), (std::vector<uint8_t>{0x20, 0x00, 0x00}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(kSecondMacroKey)), (std::vector<uint8_t>{0x70, 0x00, 0x01}));
  EXPECT_EQ(f.SavedDevice(
                 kOtherKeyboardUuid)["KeyList"][static_cast<Json::ArrayIndex>(kFirstMacroKey)]["Assignment"]
                .asUInt(),
            0x200000u);
}

TEST(KeyboardResetToDefaults, TheShippedTemplateBecomesTheProfile) {
  SwitchFixture f(Connection::Cable);
  f.driver->SetPollingRate(3);
  f.driver->SetKeyAssignment(5, 0x20, 0, 4);
  f.driver->ResetToDefaults();
  const Json::Value saved = f.SavedDevice();
  EXPECT_EQ(saved["SystemStages"]["PollingRate"].asInt(), 0);
  EXPECT_EQ(saved["SystemStages"]["Repeat"].asInt(), 31);
  EXPECT_EQ(saved["KeyList"][5]["Assignment"].asUInt(), 0x20003Eu);
  EXPECT_EQ(f.driver->keyboardSystem().repeatDelay, 1);
}

}  // namespace
}  // namespace tavlin::devices::testing
