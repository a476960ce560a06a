// Our products' descriptors declare the collections discovery and the device objects look for: the event
// collection 3 and the command collection 4 on interface 1, the headset's single consumer collection.

#include "hid/product_descriptors.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "hid/descriptor_items.h"
#include "hid/input_report.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {
namespace {

// One collection's 1-based number, usage page and usage, its report IDs in declared order, and its
// input and output report lengths in bytes.
struct Expected {
  uint16_t number, usagePage, usage;
  std::vector<uint8_t> reportIds;
  uint16_t input, output;
};

TEST(ProductDescriptors, InterfaceOneOfEveryProductWithAnEventAndACommandCollection) {
  const uint16_t products[] = {0x505C, 0x5001, 0x221C, 0x221D, 0x1004};
  // Collection 3 is consumer control with 3-byte input reports; collection 4 is on vendor page
  // 0xFF1C with 64-byte reports both ways.
  const Expected expected[] = {
      {3, 0x000C, 0x0001, {kEventReportId}, 3, 0},
      {4, 0xFF1C, 0x0092, {kCommandReportId}, 64, 64},
  };
  for (uint16_t product : products) {
    SCOPED_TRACE(product);
    const auto descriptor = ParseReportDescriptor(ProductReportDescriptor(product));
    ASSERT_TRUE(descriptor.has_value());
    ASSERT_EQ(descriptor->collections.size(), 4u);
    // The set rejects any report ID declared twice, within one collection or across collections.
    std::set<uint8_t> ids;
    for (const auto& collection : descriptor->collections)
      for (uint8_t id : collection.reportIds) EXPECT_TRUE(ids.insert(id).second) << "report ID used twice";
    for (const Expected& e : expected) {
      // number - 1 turns the 1-based collection number into an index, which the size check of four
      // keeps in range.
      const TopLevelCollection& collection = descriptor->collections[e.number - 1];
      EXPECT_EQ(collection.number, e.number);
      EXPECT_EQ(collection.usagePage, e.usagePage);
      EXPECT_EQ(collection.usage, e.usage);
      EXPECT_EQ(collection.reportIds, e.reportIds);
      EXPECT_EQ(collection.inputReportLength, e.input);
      EXPECT_EQ(collection.outputReportLength, e.output);
      EXPECT_EQ(collection.featureReportLength, 0);
    }
    // The event thread reads the first usage of the first descriptor: it must be the event array.
    const auto data = PrepareInputData(descriptor->collections[2]);
    // The event collection yields one button array whose usage range covers at least 0x0100 to
    // 0x11FF.
    ASSERT_EQ(data.size(), 1u);
    EXPECT_TRUE(data[0].isButtonData);
    EXPECT_LE(data[0].usageMin, 0x0100u);
    EXPECT_GE(data[0].usageMax, 0x11FFu);
  }
}

// Product 0x1630 has a single consumer control collection carrying three report IDs in this order,
// with 64-byte input and output reports.
TEST(ProductDescriptors, HeadsetHasOneConsumerCollectionForCommandsAndLights) {
  const auto descriptor = ParseReportDescriptor(ProductReportDescriptor(0x1630));
  ASSERT_TRUE(descriptor.has_value());
  ASSERT_EQ(descriptor->collections.size(), 1u);
  const auto& collection = descriptor->collections[0];
  EXPECT_EQ(collection.usagePage, 0x000C);
  EXPECT_EQ(collection.usage, 0x0001);
  EXPECT_EQ(collection.reportIds,
            (std::vector<uint8_t>{kHeadsetKeysReportId, kCommandReportId, kHeadsetLightReportId}));
  EXPECT_EQ(collection.inputReportLength, 64);
  EXPECT_EQ(collection.outputReportLength, 64);
  EXPECT_EQ(collection.featureReportLength, 0);
}

// Nothing but the items a host acts on: no filler, no unknown main items, no trailing bytes.
TEST(ProductDescriptors, EveryItemIsOneAHostKnows) {
  // Any other main tag fails the check below.
  const std::set<uint8_t> mainTags = {tag::kInput, tag::kOutput, tag::kFeature, tag::kCollection,
                                      tag::kEndCollection};
  for (uint16_t product : {uint16_t{0x505C}, uint16_t{0x5001}, uint16_t{0x221C}, uint16_t{0x221D},
                           uint16_t{0x1004}, uint16_t{0x1630}}) {
    SCOPED_TRACE(product);
    const auto bytes = ProductReportDescriptor(product);
    ASSERT_FALSE(bytes.empty());
    // The final byte is End Collection, so nothing trails the last collection.
    EXPECT_EQ(bytes.back(), 0xC0);
    ItemReader reader(bytes);
    while (!reader.AtEnd()) {
      // An empty result means an item is cut short.
      const auto item = reader.Next();
      ASSERT_TRUE(item.has_value());
      EXPECT_FALSE(item->isLong);
      if (item->type == ItemType::Main) {
        EXPECT_EQ(mainTags.count(item->tag), 1u) << int{item->tag};
      }
    }
  }
}

// Product IDs with no built-in descriptor give an empty byte sequence.
TEST(ProductDescriptors, UnknownProductsHaveNone) {
  EXPECT_TRUE(ProductReportDescriptor(0x0000).empty());
  EXPECT_TRUE(ProductReportDescriptor(0x1234).empty());
}

}  // namespace
}  // namespace tavlin::hid
