// The keyboard's key table as the keyboard keeps it: read with its light positions on arrival, and the
// profile's assignments written at each key's own position, over the cable and through the receiver. Keys
// sharing the plain default each keep their own position; the picture's places without a key are never
// written anywhere.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "keyboard_fixture.h"

namespace tavlin::devices::testing {
namespace {

using profiles::DefaultAssignment;
using sim::Connection;

constexpr DefaultAssignment kLetterA{0x20, 0x00, 0x04};
constexpr DefaultAssignment kLetterB{0x20, 0x00, 0x05};
constexpr DefaultAssignment kLetterC{0x20, 0x00, 0x06};
constexpr DefaultAssignment kVolumeUp{0x30, 0xE9, 0x00};
constexpr DefaultAssignment kLaunchMail{0x30, 0x8A, 0x01};

class KeyboardKeys : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardKeys, ArrivalReadsWhereEveryKeySitsAndWhichLightItHas) {
  KeyboardFixture f(GetParam());
  f.WriteProfile(KeyboardProfile{});
  f.driver->InitialSync();
  EXPECT_EQ(f.driver->keyTable().size(), 3 * f.KeyPositionCount());
  for (std::size_t key = 0; key < 126; ++key) {
    EXPECT_EQ(f.driver->keyMap()[key], f.PositionOf(key)) << "key " << key;
    EXPECT_EQ(f.driver->keyLightMapTable()[key], key) << "key " << key;  // key j has light j
  }
  for (std::size_t key = 126; key < 170; ++key) EXPECT_EQ(f.driver->keyMap()[key], kNoKeyPosition) << key;
  ASSERT_TRUE(f.page.state);
  EXPECT_EQ(f.page.state->keyMap, f.driver->keyMap());
}

TEST_P(KeyboardKeys, AssignmentsReachEachKeysOwnPosition) {
  KeyboardFixture f(GetParam());
  KeyboardProfile profile;
  // 18, 19 and 104 share the plain default with each other and with 126-169; key 120 sits at the table's
  // last position.
  profile.assigned = {{0, kLetterA},   {18, kLetterB},     {104, kLetterC},
                      {19, kVolumeUp}, {130, kLaunchMail}, {120, kLetterA}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  std::vector<uint8_t> expected = f.KeyTable();
  ASSERT_EQ(3 * (f.PositionOf(120) + 1), expected.size());
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  for (const auto& [key, assignment] : profile.assigned) {
    if (key >= 126) continue;
    const std::vector<uint8_t> bytes = Triple(assignment);
    std::copy(bytes.begin(), bytes.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(3 * f.PositionOf(key)));
  }
  // Exactly these five positions changed: key 20's position still holds the plain default, and key 130
  // (no key on this keyboard) landed nowhere.
  EXPECT_EQ(f.KeyTable(), expected);
  EXPECT_EQ(f.KeyAt(f.PositionOf(20)), (std::vector<uint8_t>{0x20, 0x00, 0x00}));
}

TEST_P(KeyboardKeys, APlainKeyIsFoundByItsLightWhereverItSits) {
  KeyboardFixture f(GetParam());
  // This keyboard keeps key 104 where the factory layout keeps key 18, and the other way round: both
  // positions hold 20 00 00, only their lights tell them apart.
  f.SetLightAt(f.PositionOf(18), 104);
  f.SetLightAt(f.PositionOf(104), 18);
  KeyboardProfile profile;
  profile.assigned = {{18, kLetterB}, {104, kLetterC}};
  f.WriteProfile(profile);
  f.driver->InitialSync();
  ASSERT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(104)), Triple(kLetterB));
  EXPECT_EQ(f.KeyAt(f.PositionOf(18)), Triple(kLetterC));
}

TEST_P(KeyboardKeys, ANewAssignmentFromThePageReachesTheKeyTable) {
  KeyboardFixture f(GetParam());
  f.WriteProfile(KeyboardProfile{});
  f.driver->InitialSync();
  ASSERT_TRUE(f.driver->SetKeyAssignment(20, kVolumeUp.type, kVolumeUp.code, kVolumeUp.param));
  EXPECT_EQ(f.driver->WriteKeys(), kStatusSuccess);
  EXPECT_EQ(f.KeyAt(f.PositionOf(20)), Triple(kVolumeUp));
  EXPECT_EQ(f.SavedDevice()["KeyList"][20]["Assignment"].asUInt(), 0x30E900u);
  EXPECT_FALSE(f.driver->SetKeyAssignment(170, 0x20, 0, 4));
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardKeys, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardKeysWithoutLayout, AKeyboardOutOfReachOnArrivalGetsNoTable) {
  KeyboardFixture f(Connection::Receiver);
  f.keyboard().SetOnline(false);
  f.WriteProfile(KeyboardProfile{});
  f.driver->InitialSync();
  EXPECT_TRUE(f.driver->keyTable().empty());
  const std::vector<uint8_t> before = f.KeyTable();
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusNotExchanged);
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(1), kStatusBadKeyTablePage);
  f.keyboard().SetOnline(true);
  EXPECT_EQ(f.KeyTable(), before);
  // Back in reach: the layout is read first, then written.
  EXPECT_EQ(f.driver->WriteProfileKeyAssignments(0), kStatusSuccess);
  EXPECT_EQ(f.driver->keyMap()[0], f.PositionOf(0));
}

}  // namespace
}  // namespace tavlin::devices::testing
