/*
 * Checks how a path naming node, vendor, product, interface and collection is reopened on a fake
 * backend, and how each collection of a node becomes its own identity. OpenInterface must find the
 * node, confirm that its vendor, product and interface still match the path, and pick the
 * collection named by col. A node with a single collection is named without col.
 * IdentifyCollections yields one identity per top-level collection, and a fresh RuntimeTable shows
 * which rows those identities claim.
 */
#include "hid/open_interface.h"

#include <gtest/gtest.h>

#include "fake_backend.h"
#include "hid/node_identity.h"
#include "hid/product_descriptors.h"
#include "hid/runtime_table.h"
#include "test_descriptors.h"

namespace tavlin::hid {
namespace {

// Presents a four-collection keyboard command interface and a one-collection headset interface;
// the same channel is used for every open.
struct OpenInterfaceTest : ::testing::Test {
  void SetUp() override {
    backend.Present(HidNode{"/dev/hidraw1", 0x320F, 0x505C, 1, testing::CommandInterface()});
    backend.Present(HidNode{"/dev/hidraw2", 0x0C76, 0x1630, 3, testing::HeadsetControls()});
  }
  testing::FakeBackend backend;
  HidChannel channel;
};

TEST_F(OpenInterfaceTest, PicksTheCollectionThePathNames) {
  struct {
    const char* path;
    uint16_t number, usagePage;
    uint8_t reportId;
  } const cases[] = {
      {"/dev/hidraw1#vid_320f&pid_505c&mi_01&col04", 4, 0xFF1C, 4},
      {"/dev/hidraw1#vid_320f&pid_505c&mi_01&col03", 3, 0x000C, 3},
      {"/dev/hidraw2#vid_0c76&pid_1630&mi_03", 1, 0x000C, 4},
  };
  // For the headset, the opened collection reports number 1 although its path carries no col.
  for (const auto& c : cases) {
    // The channel is opened again on each pass without being closed in between.
    ASSERT_TRUE(OpenInterface(backend, c.path, true, channel)) << c.path;
    EXPECT_EQ(channel.Path(), c.path);
    EXPECT_EQ(channel.Collection().number, c.number);
    EXPECT_EQ(channel.Collection().usagePage, c.usagePage);
    EXPECT_TRUE(channel.Collection().UsesReportId(c.reportId));
  }
}

TEST_F(OpenInterfaceTest, RefusesPathsThatNoLongerFitTheNode) {
  // The channel starts open, so each refusal below must also leave it closed.
  ASSERT_TRUE(OpenInterface(backend, "/dev/hidraw1#vid_320f&pid_505c&mi_01&col04", true, channel));
  const char* refused[] = {
      "/dev/hidraw1#vid_320f&pid_221c&mi_01&col04",  // the node now belongs to another product
      "/dev/hidraw1#vid_320f&pid_505c&mi_00&col04",  // another interface
      "/dev/hidraw1#vid_320f&pid_505c&mi_01&col07",  // no such collection
      "/dev/hidraw1#vid_320f&pid_505c&mi_01",        // several collections, none named
      "/dev/hidraw2#vid_0c76&pid_1630&mi_03&col01",  // a single collection is never numbered
      "/dev/hidraw9#vid_320f&pid_505c&mi_01&col04",  // gone
      "/dev/hidraw1",
  };
  // Each refused path differs in one part: product, interface, collection, a missing col on a node
  // with several collections, a col on a node with one, an absent node, or no identity part at
  // all.
  for (const char* path : refused) {
    EXPECT_FALSE(OpenInterface(backend, path, true, channel)) << path;
    EXPECT_FALSE(channel.IsOpen()) << path;
  }
  // A node that cannot be opened is refused even when the path fits it.
  backend.SetAccessible("/dev/hidraw1", false);
  EXPECT_FALSE(OpenInterface(backend, "/dev/hidraw1#vid_320f&pid_505c&mi_01&col04", true, channel));
}

TEST(NodeIdentity, EveryCollectionIsAnInterfaceOfItsOwn) {
  const auto ids =
      IdentifyCollections(HidNode{"/dev/hidraw1", 0x320F, 0x505C, 1, testing::CommandInterface()});
  ASSERT_EQ(ids.size(), 4u);
  // Collections are numbered from 1 in descriptor order; the fourth is the command collection,
  // with page 0xFF1C and usage 0x92.
  for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(ids[i].collectionNumber, i + 1);
  EXPECT_EQ(ids[3].usagePage, 0xFF1C);
  EXPECT_EQ(ids[3].usage, 0x92);
  EXPECT_EQ(ids[3].devicePath, "/dev/hidraw1#vid_320f&pid_505c&mi_01&col04");

  const auto single =
      IdentifyCollections(HidNode{"/dev/hidraw2", 0x0C76, 0x1630, 3, testing::HeadsetControls()});
  ASSERT_EQ(single.size(), 1u);
  // A node with a single collection gets collection number 0 and a path without col, the form the
  // headset's row expects.
  EXPECT_EQ(single[0].collectionNumber, 0);
  EXPECT_EQ(single[0].devicePath, "/dev/hidraw2#vid_0c76&pid_1630&mi_03");

  // 0xA1 0x01 opens a collection that is never closed.
  EXPECT_TRUE(IdentifyCollections(HidNode{"/dev/hidraw3", 1, 2, 0, {0xA1, 0x01}}).empty()) << "malformed";
}

TEST(NodeIdentity, EachProductsOwnDescriptorClaimsExactlyItsRows) {
  struct {
    uint16_t vendor, product, interfaceNumber;
    std::vector<size_t> slots;
  } const products[] = {
      {0x320F, 0x505C, 1, {0, 1}}, {0x320F, 0x5001, 1, {2, 3}}, {0x320F, 0x221C, 1, {4, 5}},
      {0x320F, 0x221D, 1, {6, 7}}, {0x320F, 0x1004, 1, {8, 9}}, {0x0C76, 0x1630, 3, {10}},
  };
  for (const auto& p : products) {
    // Each product's own descriptor, presented on its interface, must claim exactly its own slots
    // in a fresh table; a missing claim or a claim on another product's row fails.
    const auto bytes = ProductReportDescriptor(p.product);
    RuntimeTable table;
    std::vector<size_t> claimed;
    for (DeviceIdentity id :
         IdentifyCollections(HidNode{"/dev/hidraw0", p.vendor, p.product, p.interfaceNumber,
                                     std::vector<uint8_t>(bytes.begin(), bytes.end())})) {
      size_t slot = 0;
      if (table.ClaimInterface(id, slot)) claimed.push_back(slot);
    }
    // Claims arrive in collection order, which need not be slot order: for 0x505C, collection 3
    // claims slot 1 before collection 4 claims slot 0.
    std::sort(claimed.begin(), claimed.end());
    EXPECT_EQ(claimed, p.slots) << std::hex << p.product;
  }
}

}  // namespace
}  // namespace tavlin::hid
