/*
 * Checks RuntimeTable, the mutable copy of the known rows. A discovered identity claims the free
 * row that matches all of its keys; the claim copies that row's device type and role into the
 * identity and stores the identity's path in the row. A taken row refuses further identities until
 * it is released. Seen builds identities with paths the way discovery does.
 */
#include "hid/runtime_table.h"

#include <gtest/gtest.h>

#include "hid/interface_path.h"
#include "hid/known_device_table.h"

namespace tavlin::hid {
namespace {

// The identity discovery builds for one collection of a node.
DeviceIdentity Seen(const char* node, uint16_t vendor, uint16_t product, uint16_t mi, uint16_t col,
                    uint16_t page, uint16_t usage) {
  DeviceIdentity id;
  id.vendorId = vendor;
  id.productId = product;
  id.interfaceNumber = mi;
  id.collectionNumber = col;
  id.usagePage = page;
  id.usage = usage;
  // Built with MakeInterfacePath so the path stored in a claimed row can be compared with it.
  id.devicePath = MakeInterfacePath(node, vendor, product, mi, col);
  return id;
}

TEST(RuntimeTable, ClaimsTheMatchingSlotAndCopiesTypeAndRole) {
  struct {
    DeviceIdentity seen;
    size_t slot;
    uint16_t type, role;
  } const cases[] = {
      {Seen("/dev/hidraw1", 0x320F, 0x505C, 1, 4, 0xFF1C, 0x92), 0, 1, 0},
      {Seen("/dev/hidraw1", 0x320F, 0x505C, 1, 3, 0x000C, 0x01), 1, 1, 255},
      {Seen("/dev/hidraw2", 0x320F, 0x221D, 1, 4, 0xFF1C, 0x92), 6, 6, 0},
      {Seen("/dev/hidraw2", 0x320F, 0x221D, 1, 3, 0x000C, 0x01), 7, 6, 255},
      {Seen("/dev/hidraw5", 0x0C76, 0x1630, 3, 0, 0x000C, 0x01), 10, 7, 0},
  };
  RuntimeTable table;
  for (const auto& c : cases) {
    DeviceIdentity id = c.seen;
    // 99 lies outside the table, so a claim that never wrote the slot fails the comparison.
    size_t slot = 99;
    EXPECT_TRUE(table.IsCandidatePath(id));
    ASSERT_TRUE(table.ClaimInterface(id, slot));
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(id.deviceType, c.type);
    EXPECT_EQ(id.role, c.role);
    // Row returns the row marked present and holding the claimed path.
    const DeviceIdentity row = table.Row(slot);
    EXPECT_EQ(row.present, 1);
    EXPECT_EQ(row.devicePath, c.seen.devicePath);
    // The same identity is no longer a candidate, because its only row is taken.
    EXPECT_FALSE(table.IsCandidatePath(c.seen)) << "the slot is taken";
  }
  // The mouse's cable rows stay free while its receiver is claimed.
  EXPECT_TRUE(IsFree(table.Row(4)));
  // Rows 4 and 5, of product 0x221C, stay free while 0x221D holds rows 6 and 7.
  EXPECT_TRUE(IsFree(table.Row(5)));
}

TEST(RuntimeTable, RefusesWhatDoesNotMatchAllSixKeys) {
  RuntimeTable table;
  // Each identity differs from a valid row in just one key.
  const DeviceIdentity refused[] = {
      Seen("/dev/hidraw1", 0x320F, 0x505C, 1, 4, 0xFF00, 0x92),  // vendor collection on the wrong page
      Seen("/dev/hidraw1", 0x320F, 0x505C, 1, 4, 0xFF1C, 0x01),  // wrong usage
      Seen("/dev/hidraw1", 0x320F, 0x505C, 0, 4, 0xFF1C, 0x92),  // wrong interface
      Seen("/dev/hidraw1", 0x320F, 0x505D, 1, 4, 0xFF1C, 0x92),  // unknown product
      Seen("/dev/hidraw5", 0x0C76, 0x1630, 3, 1, 0x000C, 0x01),  // headset with a collection number
  };
  for (const DeviceIdentity& seen : refused) {
    DeviceIdentity id = seen;
    size_t slot = 99;
    EXPECT_FALSE(table.ClaimInterface(id, slot)) << id.devicePath;
  }
  // Refusals leave every row exactly as MakeRuntimeRows built it.
  EXPECT_EQ(table.Rows(), MakeRuntimeRows());
}

TEST(RuntimeTable, ASecondIdenticalProductWaitsForTheFirstToGo) {
  RuntimeTable table;
  DeviceIdentity first = Seen("/dev/hidraw1", 0x320F, 0x1004, 1, 4, 0xFF1C, 0x92);
  // The same product on another node: row 8 is held by first, so second is refused rather than
  // given another row.
  DeviceIdentity second = Seen("/dev/hidraw4", 0x320F, 0x1004, 1, 4, 0xFF1C, 0x92);
  size_t slot = 0;
  ASSERT_TRUE(table.ClaimInterface(first, slot));
  EXPECT_EQ(slot, 8u);
  EXPECT_FALSE(table.IsCandidatePath(second));
  EXPECT_FALSE(table.ClaimInterface(second, slot));
  EXPECT_EQ(table.Row(8).devicePath, first.devicePath);

  // ClaimedSlotsOn matches the node part of each stored path.
  EXPECT_EQ(table.ClaimedSlotsOn("/dev/hidraw1"), std::vector<size_t>{8});
  // Releasing frees row 8, a second release returns false, and then the waiting identity can claim
  // the row.
  EXPECT_TRUE(table.ReleaseSlot(8));
  EXPECT_FALSE(table.ReleaseSlot(8)) << "already free";
  EXPECT_TRUE(table.IsCandidatePath(second));
  ASSERT_TRUE(table.ClaimInterface(second, slot));
  EXPECT_EQ(table.Row(8).devicePath, second.devicePath);
}

TEST(RuntimeTable, AllSlotsClaimedOnlyWhenEveryRowIsAttached) {
  RuntimeTable table;
  // Claiming each table row's own identity in turn fills slot i, so AllSlotsClaimed stays false
  // until the last claim.
  for (size_t i = 0; i < KnownDeviceTable.size(); ++i) {
    EXPECT_FALSE(table.AllSlotsClaimed());
    DeviceIdentity id = ToIdentity(KnownDeviceTable[i]);
    id.devicePath = MakeInterfacePath("/dev/hidraw" + std::to_string(i), id.vendorId, id.productId,
                                      id.interfaceNumber, id.collectionNumber);
    size_t slot = 99;
    ASSERT_TRUE(table.ClaimInterface(id, slot));
    EXPECT_EQ(slot, i);
  }
  EXPECT_TRUE(table.AllSlotsClaimed());
  // Releasing any one row clears the all-claimed state; index 42 lies past the table and is
  // refused.
  EXPECT_TRUE(table.ReleaseSlot(3));
  EXPECT_FALSE(table.AllSlotsClaimed());
  EXPECT_FALSE(table.ReleaseSlot(42));
}

}  // namespace
}  // namespace tavlin::hid
