/*
 * Checks the static table of known rows and the lookups over it: partner rows point at each other,
 * each row's full key set finds that row, and runtime rows start as a copy of the table.
 */
#include "hid/known_device_table.h"

#include <gtest/gtest.h>

namespace tavlin::hid {
namespace {

TEST(KnownDeviceTable, PartnersAreMutualAndShareTheRole) {
  // Partners are linked through partnerIndex: a partner must point back, keep the same role and
  // have a different product ID, and no row may start marked present.
  for (size_t i = 0; i < KnownDeviceTable.size(); ++i) {
    const KnownDeviceRow& row = KnownDeviceTable[i];
    EXPECT_EQ(row.present, 0) << "row " << i;
    if (!row.hasPartner) continue;
    const KnownDeviceRow& partner = KnownDeviceTable.at(row.partnerIndex);
    EXPECT_EQ(partner.hasPartner, 1) << "row " << i;
    EXPECT_EQ(partner.partnerIndex, i) << "row " << i;
    EXPECT_EQ(partner.role, row.role) << "row " << i;
    EXPECT_NE(partner.productId, row.productId) << "row " << i;
  }
}

TEST(KnownDeviceTable, EveryKeySetIsUnique) {
  for (size_t i = 0; i < KnownDeviceTable.size(); ++i)
    EXPECT_EQ(FindKnownRow(ToIdentity(KnownDeviceTable[i])), i);
}

TEST(KnownDeviceTable, LookupsNeedAllKeys) {
  DeviceIdentity headset;
  headset.vendorId = 0x0C76;
  headset.productId = 0x1630;
  headset.interfaceNumber = 3;
  headset.usagePage = 0x000C;
  headset.usage = 0x0001;
  // Row 10 is the headset's one collection: interface 3, consumer page.
  EXPECT_EQ(FindKnownRow(headset), 10u);

  DeviceIdentity wrongPage = ToIdentity(KnownDeviceTable[0]);
  wrongPage.usagePage = 0xFF00;
  // IsKnownInterface ignores the usage page but FindKnownRow does not; changing the interface
  // number fails IsKnownInterface as well.
  EXPECT_TRUE(IsKnownInterface(wrongPage));
  EXPECT_FALSE(FindKnownRow(wrongPage));

  DeviceIdentity wrongInterface = ToIdentity(KnownDeviceTable[0]);
  wrongInterface.interfaceNumber = 0;
  EXPECT_FALSE(IsKnownInterface(wrongInterface));
}

TEST(KnownDeviceTable, RuntimeRowsStartAsTheTableWithFreeSlots) {
  const auto rows = MakeRuntimeRows();
  // Eleven rows: five products with two rows each and the headset with one.
  ASSERT_EQ(rows.size(), 11u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], ToIdentity(KnownDeviceTable[i]));
    EXPECT_TRUE(rows[i].devicePath.empty());
  }
}

}  // namespace
}  // namespace tavlin::hid
