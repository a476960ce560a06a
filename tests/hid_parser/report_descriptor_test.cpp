// The parser on small hand-written descriptors: item forms, global and local state, collections, report IDs
// and report lengths, and descriptors it must refuse.

#include "hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavlin::hid {
namespace {

using Bytes = std::vector<uint8_t>;

// The single top-level collection the bytes declare; nullopt when they do not parse to exactly one.
std::optional<TopLevelCollection> OnlyCollection(const Bytes& bytes) {
  auto descriptor = ParseReportDescriptor(bytes);
  if (!descriptor || descriptor->collections.size() != 1) return std::nullopt;
  return descriptor->collections[0];
}

TEST(ReportDescriptor, ReadsShortItemsOfEverySizeAndSkipsLongItems) {
  const Bytes bytes = {
      0x05, 0x01,                    // Usage Page (Generic Desktop), 1 byte
      0x09, 0x02,                    // Usage (Mouse)
      0xA1, 0x01,                    // Collection (Application)
      0xFE, 0x02, 0x10, 0x81, 0x02,  //   long item whose data looks like an Input item
      0x85, 0x07,                    //   Report ID (7)
      0x17, 0x00, 0x00, 0x00, 0x00,  //   Logical Minimum (0), 4 bytes
      0x27, 0xFF, 0xFF, 0x00, 0x00,  //   Logical Maximum (65535), 4 bytes
      0x75, 0x10, 0x96, 0x01, 0x00,  //   Report Size (16), Report Count (1), 2 bytes
      0x09, 0x30,                    //   Usage (X)
      0x81, 0x02,                    //   Input (Data, Variable, Absolute)
      0xC0,                          // End Collection (no data)
  };
  const auto found = OnlyCollection(bytes);
  ASSERT_TRUE(found.has_value());
  const TopLevelCollection& collection = *found;
  EXPECT_EQ(collection.usagePage, 0x0001);
  EXPECT_EQ(collection.usage, 0x0002);
  EXPECT_EQ(collection.reportIds, Bytes{0x07});
  EXPECT_EQ(collection.inputReportLength, 3);
  ASSERT_EQ(collection.inputFields.size(), 1u);  // the long item declared nothing
  const InputField& x = collection.inputFields[0];
  EXPECT_EQ(x.logicalMax, 65535);
  EXPECT_EQ(x.bitSize, 16u);
  EXPECT_EQ(x.usages, std::vector<uint32_t>{0x30});
}

TEST(ReportDescriptor, FourByteUsagesCarryTheirOwnPage) {
  const Bytes bytes = {
      0x06, 0x00, 0xFF,              // Usage Page (Vendor 0xFF00)
      0x0B, 0x01, 0x00, 0x0C, 0x00,  // Usage (Consumer: Consumer Control)
      0xA1, 0x01,                    // Collection (Application)
      0x0B, 0x38, 0x02, 0x0C, 0x00,  //   Usage (Consumer: AC Pan)
      0x15, 0x81, 0x25, 0x7F,        //   Logical Minimum (-127), Logical Maximum (127)
      0x75, 0x08, 0x95, 0x01,        //   Report Size (8), Report Count (1)
      0x81, 0x06,                    //   Input (Data, Variable, Relative)
      0x09, 0x05,                    //   Usage (5) on the vendor page in effect
      0x81, 0x02,                    //   Input (Data, Variable, Absolute)
      0xC0,                          // End Collection
  };
  const auto found = OnlyCollection(bytes);
  ASSERT_TRUE(found.has_value());
  const TopLevelCollection& collection = *found;
  EXPECT_EQ(collection.usagePage, 0x000C);
  EXPECT_EQ(collection.usage, 0x0001);
  ASSERT_EQ(collection.inputFields.size(), 2u);
  EXPECT_EQ(collection.inputFields[0].usagePage, 0x000C);
  EXPECT_EQ(collection.inputFields[0].usages, std::vector<uint32_t>{0x238});
  EXPECT_EQ(collection.inputFields[0].logicalMin, -127);
  EXPECT_EQ(collection.inputFields[0].logicalMax, 127);
  EXPECT_EQ(collection.inputFields[1].usagePage, 0xFF00);
  EXPECT_EQ(collection.inputFields[1].bitOffset, 8u);
  EXPECT_TRUE(collection.reportIds.empty());
  EXPECT_EQ(collection.inputReportLength, 3);  // two data bytes and the (absent) ID byte
}

TEST(ReportDescriptor, PushAndPopRestoreReportIdSizeAndCount) {
  const Bytes bytes = {
      0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Usage Page (0xFF00), Usage (1), Collection (Application)
      0x85, 0x01, 0x75, 0x08, 0x95, 0x02,        //   Report ID (1), Report Size (8), Report Count (2)
      0xA4,                                      //   Push
      0x85, 0x02, 0x75, 0x10, 0x95, 0x04,        //   Report ID (2), Report Size (16), Report Count (4)
      0x09, 0x02, 0x81, 0x02,                    //   Usage (2), Input: report 2, 8 bytes
      0xB4,                                      //   Pop
      0x09, 0x03, 0x81, 0x02,                    //   Usage (3), Input: report 1, 2 bytes
      0x09, 0x04, 0xB1, 0x02,                    //   Usage (4), Feature: report 1, 2 bytes
      0xC0,                                      // End Collection
  };
  const auto found = OnlyCollection(bytes);
  ASSERT_TRUE(found.has_value());
  const TopLevelCollection& collection = *found;
  EXPECT_EQ(collection.reportIds, (Bytes{0x01, 0x02}));
  EXPECT_EQ(collection.inputReportLength, 9);
  EXPECT_EQ(collection.outputReportLength, 0);
  EXPECT_EQ(collection.featureReportLength, 3);
  ASSERT_EQ(collection.inputFields.size(), 2u);
  EXPECT_EQ(collection.inputFields[1].reportId, 1);
  EXPECT_EQ(collection.inputFields[1].bitSize, 8u);
  EXPECT_EQ(collection.inputFields[1].count, 2u);
  EXPECT_EQ(collection.inputFields[1].bitOffset, 0u);  // report 1 starts afresh
}

TEST(ReportDescriptor, NestedCollectionsBelongToTheirTopLevelCollection) {
  const Bytes bytes = {
      0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // Generic Desktop, Mouse, Collection (Application)
      0x85, 0x01, 0x09, 0x01, 0xA1, 0x00,  //   Report ID (1), Usage (Pointer), Collection (Physical)
      0x05, 0x09, 0x19, 0x01, 0x29, 0x03,  //     Buttons 1-3
      0x15, 0x00, 0x25, 0x01, 0x75, 0x01,  //     Logical 0-1, Report Size (1)
      0x95, 0x03, 0x81, 0x02,              //     Report Count (3), Input (Data, Variable)
      0x95, 0x05, 0x81, 0x01,              //     Report Count (5), Input (Constant)
      0xC0,                                //   End Collection
      0xC0,                                // End Collection
      0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // Consumer, Consumer Control, Collection (Application)
      0x85, 0x02, 0x75, 0x08, 0x95, 0x01,  //   Report ID (2), Report Size (8), Report Count (1)
      0x09, 0xE9, 0x91, 0x02,              //   Usage (Volume Up), Output
      0xC0,                                // End Collection
  };
  const auto descriptor = ParseReportDescriptor(bytes);
  ASSERT_TRUE(descriptor.has_value());
  ASSERT_EQ(descriptor->collections.size(), 2u);
  const auto& mouse = descriptor->collections[0];
  EXPECT_EQ(mouse.number, 1);
  EXPECT_EQ(mouse.usage, 0x02);  // the application's usage, not the physical collection's
  EXPECT_EQ(mouse.inputReportLength, 2);
  ASSERT_EQ(mouse.inputFields.size(), 2u);
  EXPECT_TRUE(mouse.inputFields[0].isRange);
  EXPECT_TRUE(mouse.inputFields[0].isButton);
  EXPECT_EQ(mouse.inputFields[0].usageMin, 1u);
  EXPECT_EQ(mouse.inputFields[0].usageMax, 3u);
  EXPECT_TRUE(mouse.inputFields[1].isConstant);
  const auto& consumer = descriptor->collections[1];
  EXPECT_EQ(consumer.number, 2);
  EXPECT_EQ(consumer.usagePage, 0x000C);
  EXPECT_EQ(consumer.reportIds, Bytes{0x02});
  EXPECT_EQ(consumer.inputReportLength, 0);
  EXPECT_EQ(consumer.outputReportLength, 2);
  EXPECT_TRUE(consumer.inputFields.empty());
}

TEST(ReportDescriptor, MaximaWithoutSignBitAreUnsignedUnlessTheMinimumIsNegative) {
  struct Case {
    uint8_t minimum, maximum;
    int32_t expectedMin, expectedMax;
  };
  const Case cases[] = {
      {0x00, 0xFF, 0, 255}, {0x81, 0x7F, -127, 127}, {0xFF, 0x01, -1, 1}, {0x80, 0xFF, -128, -1}};
  for (const Case& c : cases) {
    const Bytes bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x15, c.minimum, 0x25, c.maximum,
                         0x75, 0x08, 0x95, 0x01, 0x09, 0x30, 0x81, 0x02,      0xC0};
    const auto collection = OnlyCollection(bytes);
    ASSERT_TRUE(collection.has_value());
    ASSERT_EQ(collection->inputFields.size(), 1u);
    const InputField& field = collection->inputFields[0];
    EXPECT_EQ(field.logicalMin, c.expectedMin) << int{c.minimum};
    EXPECT_EQ(field.logicalMax, c.expectedMax) << int{c.maximum};
  }
}

TEST(ReportDescriptor, DelimitedAlternativesCountAsTheirFirstUsage) {
  const Bytes bytes = {
      0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // Consumer Control
      0xA9, 0x01, 0x09, 0xE9, 0x09, 0xEA,  //   Delimiter (open), Usage (Volume Up), Usage (alias)
      0xA9, 0x00, 0x09, 0xE2,              //   Delimiter (close), Usage (Mute)
      0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x02, 0x81, 0x02, 0xC0,
  };
  const auto found = OnlyCollection(bytes);
  ASSERT_TRUE(found.has_value());
  const TopLevelCollection& collection = *found;
  EXPECT_EQ(collection.inputFields.at(0).usages, (std::vector<uint32_t>{0xE9, 0xE2}));
}

TEST(ReportDescriptor, AnEmptyDescriptorHasNoCollections) {
  const auto descriptor = ParseReportDescriptor({});
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_TRUE(descriptor->collections.empty());
}

TEST(ReportDescriptor, RefusesMalformedDescriptors) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"short item cut in its data", {0x05, 0x01, 0x06, 0x00}},
      {"four-byte item cut", {0x27, 0x01, 0x02, 0x03}},
      {"long item cut in its data", {0xFE, 0x05, 0x10, 0x01, 0x02}},
      {"long item cut in its header", {0xFE, 0x05}},
      {"pop without push", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xB4, 0xC0}},
      {"end collection without a collection", {0x05, 0x01, 0xC0}},
      {"collection never closed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xA1, 0x00, 0xC0}},
      {"report ID 0", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
      {"report ID beyond a byte", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}},
      {"huge report count", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0}},
      {"huge report size", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x77, 0x00, 0x00, 0x01, 0x00, 0xC0}},
      {"report longer than a report can be",
       {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x76, 0x00, 0x01, 0x96, 0x00, 0x30, 0x81, 0x02, 0xC0}},
      {"data outside every collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseReportDescriptor(c.bytes).has_value()) << c.what;
}

TEST(ReportDescriptor, ReportsThatGrowPastTheLimitAcrossItemsAreRefused) {
  // Each item is allowed on its own; together they make one report longer than any report can be.
  const Bytes head = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x00, 0x30};  // 12288 bytes
  const Bytes input = {0x81, 0x02};
  Bytes once = head;
  once.insert(once.end(), input.begin(), input.end());
  once.push_back(0xC0);
  EXPECT_TRUE(ParseReportDescriptor(once).has_value());
  Bytes twice = head;
  for (int i = 0; i < 2; ++i) twice.insert(twice.end(), input.begin(), input.end());
  twice.push_back(0xC0);
  EXPECT_FALSE(ParseReportDescriptor(twice).has_value());
}

TEST(ReportDescriptor, RefusesDescriptorsLongerThanTheKernelAllows) {
  // 0x00 is a main item the parser ignores, so only the length decides.
  EXPECT_TRUE(ParseReportDescriptor(Bytes(4096, 0x00)).has_value());
  EXPECT_FALSE(ParseReportDescriptor(Bytes(4097, 0x00)).has_value());
}

}  // namespace
}  // namespace tavlin::hid
