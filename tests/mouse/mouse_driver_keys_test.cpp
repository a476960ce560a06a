// The mouse's key table: where its eleven keys sit, what the profile's assignments write there over the
// cable and through the receiver, and where the macro hooks come in.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "mouse_fixture.h"

namespace tavlin::devices::testing {
namespace {

using profiles::DefaultAssignment;
using profiles::KeyListEntry;
using profiles::kMouseDefaultKeys;
using sim::Connection;

// Command bytes of key-table reads and writes, as counted in the simulated mouse's log.
constexpr uint8_t kReadKeyTable = 0x07;
constexpr uint8_t kWriteKeyTable = 0x09;
// Assignment triples that replace keys' defaults in the tests below.
constexpr DefaultAssignment kLetterA{0x20, 0x00, 0x04};
constexpr DefaultAssignment kLetterB{0x20, 0x00, 0x05};

// Each test runs once over the cable and once through the receiver.
class MouseKeys : public ::testing::TestWithParam<Connection> {};

// Reading the layout also brings in the sensor limits, the same extended sensor the DPI tests use.
TEST_P(MouseKeys, TheKeysAreFoundWhereTheMouseKeepsThem) {
  MouseFixture f(GetParam());
  EXPECT_EQ(f.driver->ReadKeyLayout(), kStatusSuccess);
  ASSERT_EQ(f.driver->keyPositions().size(), MouseDriver::kKeyCount);
  for (std::size_t key = 0; key < MouseDriver::kKeyCount; ++key)
    EXPECT_EQ(f.driver->keyPositions()[key], f.PositionOf(key)) << key;
  EXPECT_EQ(f.driver->keyTable(), f.KeyTable());
  EXPECT_EQ(f.driver->sensorLimits(), (SensorLimits{13093, 100, 124, 200}));
}

TEST_P(MouseKeys, TheProfilesAssignmentsGoToTheirKeysPositions) {
  MouseFixture f(GetParam());
  MouseProfile profile;
  // Key 10 sits at the table's last position.
  profile.assigned = {{0, kLetterA}, {9, kLetterB}, {10, kLetterA}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  std::vector<uint8_t> expected = f.KeyTable();
  // The table ends with key 10's triple, so writing key 10 reaches its last three bytes.
  ASSERT_EQ(3 * (f.PositionOf(10) + 1), expected.size());

  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);

  // Overwrites the three bytes at 3 * position in the expected table with the assignment's triple.
  const auto put = [&](std::size_t key, const DefaultAssignment& a) {
    std::copy_n(Triple(a).begin(), 3, expected.begin() + static_cast<std::ptrdiff_t>(3 * f.PositionOf(key)));
  };
  put(0, kLetterA);
  put(9, kLetterB);
  put(10, kLetterA);
  EXPECT_EQ(f.KeyTable(), expected);
}

INSTANTIATE_TEST_SUITE_P(Links, MouseKeys, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

// After the first write, key 0's position shows key 1's default and the reverse. The second sync
// must keep the known positions, because a fresh lookup would find each default at the other key's
// place and the second write would swap the buttons back.
TEST(MouseKeyTable, SwappedButtonsStaySwappedAfterTheLayoutIsReadAgain) {
  MouseFixture f;
  MouseProfile profile;
  profile.assigned = {{0, kMouseDefaultKeys[1]}, {1, kMouseDefaultKeys[0]}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  // The mouse comes back (a new start): its table now shows each button's default at the other's place.
  f.driver->InitialSync();
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(0)), Triple(kMouseDefaultKeys[1]));
  EXPECT_EQ(f.KeyAt(f.PositionOf(1)), Triple(kMouseDefaultKeys[0]));
}

// Key 3's position holds kLetterB, which matches no default, so key 3 gets no position and its
// assignment is skipped while key 4's is written.
TEST(MouseKeyTable, AKeyTheTableDoesNotShowIsNotWritten) {
  MouseFixture f;
  // The mouse's forward button carries something else from the start.
  f.mouse().WriteMemory(sim::Region::KeyTable, 3 * f.PositionOf(3), Triple(kLetterB));
  MouseProfile profile;
  profile.assigned = {{3, kLetterA}, {4, kLetterA}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  EXPECT_FALSE(f.driver->keyPositions()[3].has_value());
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(3)), Triple(kLetterB));
  EXPECT_EQ(f.KeyAt(f.PositionOf(4)), Triple(kLetterA));
}

// Without macro hooks, macro-type assignments go to the mouse as the key's default, while the
// saved KeyList keeps the packed macro assignment.
TEST(MouseKeyTable, WithoutMacrosAMacroKeyIsWrittenWithItsDefault) {
  MouseFixture f;
  MouseProfile profile;
  profile.assigned = {{2, {0x70, 0x03, 0x00}}, {5, {0x71, 0x00, 0x02}}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(2)), Triple(kMouseDefaultKeys[2]));
  EXPECT_EQ(f.KeyAt(f.PositionOf(5)), Triple(kMouseDefaultKeys[5]));
  // The profile keeps them: the macros may come back.
  f.driver->SaveProfile();
  EXPECT_EQ(f.SavedDevice()["KeyList"][2]["Assignment"].asUInt(), profiles::PackAssignment(0x70, 0x03, 0x00));
}

// Only LoadProfile runs, so the write must read the table itself first. The result is the mouse's
// table with only key 1's triple replaced.
TEST(MouseKeyTable, ATableNeverReadIsReadBeforeItIsWritten) {
  MouseFixture f;
  MouseProfile profile;
  profile.assigned = {{1, kLetterA}};
  f.WriteProfile(profile);
  ASSERT_TRUE(f.driver->LoadProfile());
  std::vector<uint8_t> expected = f.KeyTable();
  std::copy_n(Triple(kLetterA).begin(), 3,
              expected.begin() + static_cast<std::ptrdiff_t>(3 * f.PositionOf(1)));
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyTable(), expected);
}

// A failed read of the table returns kStatusDeviceFailed and sends no write at all.
TEST(MouseKeyTable, NoTableIsWrittenOverOneThatCouldNotBeRead) {
  MouseFixture f;
  f.WriteProfile(MouseProfile{});
  ASSERT_TRUE(f.driver->LoadProfile());
  f.mouse().InjectFault({sim::FaultKind::StatusError, kReadKeyTable, 0, 0, {}});
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusDeviceFailed);
  EXPECT_EQ(f.mouse().CommandCount(kWriteKeyTable), 0u);
}

// A page other than 0 is refused before any packet reaches the mouse.
TEST(MouseKeyTable, OnlyPageZeroExists) {
  MouseFixture f;
  f.WriteProfile(MouseProfile{});
  f.driver->InitialSync();
  f.mouse().ClearLogs();
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(1), kStatusBadKeyTablePage);
  EXPECT_TRUE(f.mouse().PacketLog().empty());
}

// The second of the two write packets meets the fault, so the write fails and the driver's copy of
// the table stays the one read before.
TEST(MouseKeyTable, LeavingReachDuringTheWriteIsAFailure) {
  MouseFixture f(Connection::Receiver);
  MouseProfile profile;
  profile.assigned = {{0, kLetterA}, {10, kLetterB}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  const std::vector<uint8_t> before = f.KeyTable();
  // 48 bytes through the receiver: two packets; the mouse leaves as the second arrives.
  f.mouse().InjectFault({sim::FaultKind::GoOutOfReach, kWriteKeyTable, 1, 1, {}});
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusWirelessUnreachable);
  EXPECT_EQ(f.driver->keyTable(), before);  // the host does not take the half-written table as the mouse's
}

// Macro hooks that number macro keys by a fixed plan and record what they were given.
struct PlanHooks final : KeyMacroHooks {
  // Sends every macro-run key with code 4 or above back to its default type and code, leaving its
  // param as it was.
  void RepairMacroAssignments(std::vector<KeyListEntry>& keys, const MacroProduct&) override {
    for (KeyListEntry& key : keys) {
      if (key.type != kMacroRunType || key.code < 4) continue;  // this plan knows four macros
      key.type = key.defaultType;
      key.code = key.defaultCode;
    }
  }
  // Records how many keys the driver passed in, which the test checks against the key count.
  std::vector<std::string> CollectUsedMacros(const std::vector<KeyListEntry>& keys,
                                             const MacroProduct&) override {
    collectedKeys = keys.size();
    return {"macro-a"};
  }
  // Sets the code of every macro assignment to 0, which is what the mouse then receives.
  void NumberMacroAssignments(std::vector<KeyListEntry>& keys, const MacroProduct&) override {
    for (KeyListEntry& key : keys)
      if (IsMacroAssignment(key.type)) key.code = 0;
  }
  // Keeps the macro list, byte 6 of the device information and the product folder for the test to
  // inspect.
  int UploadMacros(const std::vector<std::string>& macros, const MacroProduct& product) override {
    uploaded = macros;
    capacityUnits = product.deviceInfo[6];
    folder = product.productFolder;
    return 0;
  }
  std::size_t collectedKeys = 0;
  std::vector<std::string> uploaded;
  uint8_t capacityUnits = 0;
  std::filesystem::path folder;
};

// Key 7's position holds kLetterB, so key 7 is unplaced and the hooks see kKeyCount - 1 keys.
// Macro 3 on key 2 survives and is written with code 0, while macro 9 on key 6 is repaired to its
// default and saved that way.
TEST(MouseKeyTable, MacroHooksNumberTheMacroKeys) {
  auto hooks = std::make_shared<PlanHooks>();
  MouseFixture f(Connection::Cable, true, MouseDriverOptions{{}, hooks, {}});
  f.mouse().WriteMemory(sim::Region::KeyTable, 3 * f.PositionOf(7), Triple(kLetterB));  // key 7 unplaced
  MouseProfile profile;
  profile.assigned = {{2, {0x70, 0x03, 0x00}}, {6, {0x70, 0x09, 0x00}}};
  f.WriteProfile(profile);
  f.driver->InitialSync();

  f.driver->ApplyProfileExtras();
  EXPECT_EQ(f.driver->keyList()[6].type, kMouseDefaultKeys[6].type);  // macro 9 is gone: repaired
  EXPECT_EQ(f.driver->CollectUsedMacros(), std::vector<std::string>{"macro-a"});
  EXPECT_EQ(hooks->collectedKeys, MouseDriver::kKeyCount - 1);
  EXPECT_EQ(f.driver->UploadMacros({"macro-a"}), 0);
  // The 16 comes from byte 6 of the simulated mouse's information block, passed through as
  // MacroProduct::deviceInfo.
  EXPECT_EQ(hooks->capacityUnits, 16);
  EXPECT_EQ(hooks->folder, profiles::ProductFolder("mouse"));
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(2)), (std::vector<uint8_t>{0x70, 0x00, 0x00}));
  EXPECT_EQ(f.KeyAt(f.PositionOf(6)), Triple(kMouseDefaultKeys[6]));
  f.driver->SaveProfile();
  EXPECT_EQ(f.SavedDevice()["KeyList"][6]["Assignment"].asUInt(),
            profiles::PackAssignment(kMouseDefaultKeys[6].type, kMouseDefaultKeys[6].code, 0));
}

}  // namespace
}  // namespace tavlin::devices::testing
