// What is the keyboard's own in a profile switch: the macros its keys run go on it in key order, a keyboard
// that leaves reach during the macros, macros too large for it or gone since the profile was saved, and
// the reset to the shipped template. (The switch every product with keys shares is tested once over all
// of them, in devices/key_profile_switch_test.cpp.)
#include <gtest/gtest.h>

#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "keyboard_switch_fixture.h"
#include "sim/macro_image_reader.h"

namespace tavlin::devices::testing {
namespace {

using macros::testing::Keystrokes;
using macros::testing::WriteEvents;
using macros::testing::WriteList;
using sim::Connection;
using sim::FaultKind;
using sim::ReplayedEvent;

constexpr uint8_t kWriteKeyTable = 0x09;
constexpr uint8_t kWriteMacros = 0x15;

class KeyboardProfileSwitch : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardProfileSwitch, TheMacrosTheKeysRunGoOnTheKeyboardInKeyOrder) {
  KeyboardSwitch f(GetParam());
  ASSERT_TRUE(f.Switch().complete());
  // The macro image holds the macros the keys run, in key order: macro 2 ("click") then 1 ("burst").
  const auto image = sim::ReadMacroMemory(f.keyboard().ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->totalSize, 16 + 6 * 2 + 4 * 3);
  ASSERT_EQ(image->macros.size(), 2u);
  EXPECT_EQ(image->macros[0], (std::vector<ReplayedEvent>{{7, 1, true, 0x01}}));
  EXPECT_EQ(image->macros[1], (std::vector<ReplayedEvent>{{20, kMacroKeyEvent, true, 0x05},
                                                          {40, kMacroKeyEvent, false, 0x05}}));
  // The keys run them by their place in the image, mode byte kept.
  EXPECT_EQ(f.KeyAt(f.PositionOf(kFirstMacroKey)), (std::vector<uint8_t>{0x71, 0x00, 0x03}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(kSecondMacroKey)), (std::vector<uint8_t>{0x70, 0x01, 0x01}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(0)), Triple(KeyboardSwitch::kLetterA));
  // The other plain keys keep their default.
  for (std::size_t key : {19, 20, 104})
    EXPECT_EQ(f.KeyAt(f.PositionOf(key)), (std::vector<uint8_t>{0x20, 0, 0})) << key;
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardProfileSwitch,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardProfileSwitchUnreachable, LeavingReachDuringTheMacrosSendsNoKeys) {
  KeyboardSwitch f(Connection::Receiver);
  f.keyboard().InjectFault({FaultKind::GoOutOfReach, kWriteMacros, 1, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  EXPECT_LT(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusNotExchanged);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteKeyTable), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(KeyboardProfileSwitchMacros, MacrosTooLargeForTheKeyboardStopTheSwitch) {
  KeyboardSwitch f(Connection::Cable);
  // The keyboard holds 32 x 128 = 4096 bytes; macro 2 now has 1100 events.
  WriteEvents(KeyboardSwitch::Folder(), "m2", Keystrokes(550));
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  // 16 + 12 + 4 x (1100 + 2) = 4436; (4436 - 4096) / 4 + 1 = 86 events too many.
  EXPECT_EQ(result.macros, 86);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(KeyboardProfileSwitchMacros, AKeyRunningAMacroThatIsGoneGetsItsDefaultBack) {
  KeyboardSwitch f(Connection::Cable);
  // Macro 2 was deleted since the profile was saved: the list holds two macros.
  WriteList(KeyboardSwitch::Folder(), {{"unused", "m0"}, {"burst", "m1"}});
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
  KeyboardSwitch f(Connection::Cable);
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
