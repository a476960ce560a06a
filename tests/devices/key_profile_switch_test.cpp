// The profile switch run the same over every product with keys (the keyboard and the mouse), over its
// cable and through its receiver, including a product that leaves reach part way: what the product keeps,
// what is saved, and what the switch reports. Each product is described once, in its switch fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "keyboard/keyboard_switch_fixture.h"
#include "mouse/mouse_switch_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::FaultKind;

constexpr uint8_t kWriteConfig = 0x06;
constexpr uint8_t kWriteKeyTable = 0x09;
constexpr uint8_t kWriteMacros = 0x15;

template <typename Bench>
class KeyProductSwitch : public ::testing::Test {};

struct ProductName {
  template <typename Bench>
  static std::string GetName(int) {
    return Bench::kName;
  }
};

using KeyProducts = ::testing::Types<KeyboardSwitch, MouseSwitch>;
TYPED_TEST_SUITE(KeyProductSwitch, KeyProducts, ProductName);

TYPED_TEST(KeyProductSwitch, TheProductTakesTheWholeProfile) {
  for (Connection via : {Connection::Cable, Connection::Receiver}) {
    SCOPED_TRACE(sim::ConnectionName(via));
    TypeParam f(via);
    const ProfileSwitchResult result = f.Switch();
    EXPECT_TRUE(result.complete());
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.settings, kStatusSuccess);
    EXPECT_EQ(result.macros, 0);
    EXPECT_EQ(result.keys, kStatusSuccess);
    EXPECT_TRUE(result.saved);
    EXPECT_TRUE(f.GamingBlockOnDevice());
    EXPECT_EQ(f.KeyAt(f.PositionOf(0)), Triple(TypeParam::kLetterA));
    EXPECT_EQ(f.driver->currentUuid(), TypeParam::kGamingUuid);
    EXPECT_EQ(f.driver->GetProfileName(), "Gaming");
    f.ExpectGamingShown();
  }
}

// A wireless product leaving reach part way.
TYPED_TEST(KeyProductSwitch, LeavingReachDuringTheKeyTableIsAFailedSwitch) {
  TypeParam f(Connection::Receiver);
  f.simulated().InjectFault({FaultKind::GoOutOfReach, kWriteKeyTable, TypeParam::kKeyTablePacket, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kKeys);
  EXPECT_EQ(result.settings, kStatusSuccess);
  EXPECT_EQ(result.macros, 0);
  EXPECT_EQ(result.keys, kStatusWirelessUnreachable);
  EXPECT_TRUE(f.GamingBlockOnDevice());
  // The profile is the host's: it is saved whatever the product took.
  EXPECT_TRUE(result.saved);
  EXPECT_TRUE(f.GamingSaved());
}

TYPED_TEST(KeyProductSwitch, SettingsTheProductDidNotTakeAreFollowedByNothing) {
  TypeParam f(Connection::Receiver);
  // A moment out of reach: one settings packet is lost, and the product answers again right after.
  f.simulated().InjectFault({FaultKind::ReceiverUnreachable, kWriteConfig, TypeParam::kSettingsPacket, 1, {}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusWirelessUnreachable);
  EXPECT_EQ(result.keys, kStatusNotExchanged);
  EXPECT_EQ(f.simulated().CommandCount(kWriteMacros), 0u);
  EXPECT_EQ(f.simulated().CommandCount(kWriteKeyTable), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
  EXPECT_TRUE(result.saved);
}

TYPED_TEST(KeyProductSwitch, AProductAwayFromTheStartReceivesNothing) {
  TypeParam f(Connection::Receiver);
  f.simulated().SetOnline(false);
  const uint64_t writes = f.simulated().CommandCount(kWriteConfig);
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.settings, kStatusNotExchanged);
  EXPECT_EQ(f.simulated().CommandCount(kWriteConfig), writes);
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

TYPED_TEST(KeyProductSwitch, MacrosThatDoNotFitStopTheKeysAndTheSave) {
  TypeParam f(Connection::Cable, std::make_shared<TooLargeHooks>());
  const std::string before = profiles::ReadTextFile(f.ProfilePath(TypeParam::kGamingUuid));
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  EXPECT_EQ(result.macros, 3);
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(f.simulated().CommandCount(kWriteKeyTable), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
  EXPECT_TRUE(f.GamingBlockOnDevice());
  EXPECT_EQ(profiles::ReadTextFile(f.ProfilePath(TypeParam::kGamingUuid)), before);
}

}  // namespace
}  // namespace tavlin::devices::testing
