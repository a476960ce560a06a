// Decoding input reports into data descriptors: which usages a report names, values and their scaling, and
// the event code a device's event thread acts on.

#include "hid/input_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "descriptor_files.h"
#include "hid/product_descriptors.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {
namespace {

using Bytes = std::vector<uint8_t>;
using Usages = std::vector<uint16_t>;

TopLevelCollection Collection(std::span<const uint8_t> bytes, size_t index) {
  auto descriptor = ParseReportDescriptor(bytes);
  EXPECT_TRUE(descriptor.has_value());
  if (!descriptor || descriptor->collections.size() <= index) return {};
  return descriptor->collections[index];
}

// A collection and its prepared descriptors, fed reports one at a time.
struct Decoder {
  explicit Decoder(TopLevelCollection c) : collection(std::move(c)), data(PrepareInputData(collection)) {}
  bool Unpack(const Bytes& report) { return UnpackInputReport(collection, report, data); }
  TopLevelCollection collection;
  std::vector<HidData> data;
};

// An event collection whose array names usages 1..0x500, two at a time.
const Bytes kWideEventDescriptor = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01,  // Consumer Control
    0x85, 0x05,                          //   Report ID (5)
    0x19, 0x01, 0x2A, 0x00, 0x05,        //   Usage Minimum (1), Usage Maximum (0x500)
    0x15, 0x01, 0x26, 0x00, 0x05,        //   Logical Minimum (1), Logical Maximum (0x500)
    0x75, 0x10, 0x95, 0x02,              //   Report Size (16), Report Count (2)
    0x81, 0x00,                          //   Input (Data, Array, Absolute)
    0xC0,
};

TEST(InputReport, ArrayUsageInAWideRangeIsTheEventCode) {
  Decoder decoder(Collection(kWideEventDescriptor, 0));
  ASSERT_EQ(decoder.data.size(), 1u);
  const HidData& events = decoder.data[0];
  EXPECT_TRUE(events.isButtonData);
  EXPECT_EQ(events.usageMin, 1u);
  EXPECT_EQ(events.usageMax, 0x500u);
  EXPECT_EQ(events.maxUsageLength, 2u);

  ASSERT_TRUE(decoder.Unpack({0x05, 0x01, 0x04, 0x00, 0x00}));
  EXPECT_EQ(events.usages, (Usages{0x401, 0}));
  EXPECT_TRUE(events.isDataSet);
  EXPECT_EQ(events.status, hid_status::kSuccess);
  EXPECT_EQ(EventCode(decoder.data), 0x401);
  // Value v means usage 1 + (v - 1); values outside the logical limits name nothing.
  ASSERT_TRUE(decoder.Unpack({0x05, 0x01, 0x05, 0x02, 0x00}));
  EXPECT_EQ(events.usages, (Usages{0x002, 0}));
}

TEST(InputReport, OurEventCollectionCarriesEveryEventCode) {
  Decoder decoder(Collection(ProductReportDescriptor(0x505C), 2));
  struct Case {
    uint8_t low, high;
    uint16_t code;
  };
  const Case cases[] = {
      {0x01, 0x04, 0x401}, {0x02, 0x04, 0x402},  {0x03, 0x04, 0x403}, {0x03, 0x01, 0x103},
      {0x05, 0x01, 0x105}, {0xA3, 0x11, 0x11A3}, {0x00, 0x00, 0},     {0x00, 0x40, 0},  // beyond its limits
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(decoder.Unpack({kEventReportId, c.low, c.high}));
    EXPECT_EQ(EventCode(decoder.data), c.code) << std::hex << int{c.high} << " " << int{c.low};
  }
}

TEST(InputReport, AReportOfAnotherIdChangesNothing) {
  Decoder decoder(Collection(kWideEventDescriptor, 0));
  ASSERT_TRUE(decoder.Unpack({0x05, 0x01, 0x04, 0x00, 0x00}));
  ASSERT_TRUE(decoder.Unpack({0x06, 0x02, 0x04, 0x00, 0x00}));
  EXPECT_EQ(decoder.data[0].usages, (Usages{0x401, 0}));
  EXPECT_TRUE(decoder.data[0].isDataSet);

  Decoder fresh(Collection(kWideEventDescriptor, 0));
  ASSERT_TRUE(fresh.Unpack({0x06, 0x02, 0x04, 0x00, 0x00}));
  EXPECT_FALSE(fresh.data[0].isDataSet);
  EXPECT_EQ(EventCode(fresh.data), 0);
}

// Both key descriptors of the keyboard share a usage page: each keeps only the usages of its own range.
TEST(InputReport, ButtonBitsAreSplitByTheirDescriptorsRange) {
  Decoder decoder(Collection(ProductReportDescriptor(0x505C), 1));
  ASSERT_EQ(decoder.data.size(), 2u);
  EXPECT_EQ(decoder.data[0].maxUsageLength, 128u);
  Bytes report(17, 0);
  report[0] = kKeysReportId;
  report[1] = 0x02 | 0x40;  // left shift (0xE1), right alt (0xE6)
  report[2] = 0x10 | 0x01;  // 'a' (0x04); bit 0 is usage 0, which names nothing
  report[16] = 0x80;        // 0x77, the last key
  ASSERT_TRUE(decoder.Unpack(report));
  const Usages& modifiers = decoder.data[0].usages;
  const Usages& keys = decoder.data[1].usages;
  EXPECT_EQ(Usages(modifiers.begin(), modifiers.begin() + 3), (Usages{0xE1, 0xE6, 0}));
  EXPECT_EQ(Usages(keys.begin(), keys.begin() + 3), (Usages{0x04, 0x77, 0}));
  EXPECT_EQ(EventCode(decoder.data), 0xE1);
}

TEST(InputReport, ArraysAndListedUsages) {
  Decoder mouseKeys(Collection(ProductReportDescriptor(0x221C), 1));
  ASSERT_EQ(mouseKeys.data.size(), 2u);  // the reserved byte is padding
  ASSERT_TRUE(mouseKeys.Unpack({kKeysReportId, 0x01, 0xFF, 0x00, 0x1E, 0x04, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Usages(mouseKeys.data[0].usages.begin(), mouseKeys.data[0].usages.begin() + 2),
            (Usages{0xE0, 0}));
  // The array's range 0..0xFF covers the modifiers too; the reserved byte is never read.
  EXPECT_EQ(Usages(mouseKeys.data[1].usages.begin(), mouseKeys.data[1].usages.begin() + 4),
            (Usages{0xE0, 0x1E, 0x04, 0}));

  // The headset's keys are listed one by one: one descriptor per usage, each a range of one.
  Decoder headset(Collection(ProductReportDescriptor(0x1630), 0));
  ASSERT_TRUE(headset.Unpack({kHeadsetKeysReportId, 0b000101}));
  const Usages expected[] = {{0xE9}, {0}, {0xE2}, {0}, {0}, {0}};
  ASSERT_GE(headset.data.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(headset.data[i].isButtonData);
    EXPECT_EQ(headset.data[i].usageMin, headset.data[i].usageMax);
    EXPECT_EQ(headset.data[i].usages.at(0), expected[i][0]) << i;
  }
}

// A real mouse: buttons first, then one descriptor per value usage, each scaled within its limits.
TEST(InputReport, ValuesOfARealMouse) {
  Decoder decoder(Collection(testing::ReadDescriptorFile("046D_C534_0002_0001.rdesc"), 0));
  ASSERT_EQ(decoder.data.size(), 5u);
  EXPECT_TRUE(decoder.data[0].isButtonData);
  const uint16_t expectedUsages[] = {0x30, 0x31, 0x38, 0x238};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(decoder.data[i + 1].isButtonData);
    EXPECT_EQ(decoder.data[i + 1].usage, expectedUsages[i]);
  }
  EXPECT_EQ(decoder.data[4].usagePage, 0x000C);
  // Buttons 1 and 3, X = -5, Y = 300 (12 bits each), wheel -1, pan 2.
  ASSERT_TRUE(decoder.Unpack({0x02, 0x05, 0x00, 0xFB, 0xCF, 0x12, 0xFF, 0x02}));
  EXPECT_EQ(Usages(decoder.data[0].usages.begin(), decoder.data[0].usages.begin() + 3), (Usages{1, 3, 0}));
  EXPECT_EQ(decoder.data[1].value, 0xFFBu);
  EXPECT_EQ(decoder.data[1].scaledValue, -5);
  EXPECT_EQ(decoder.data[2].scaledValue, 300);
  EXPECT_EQ(decoder.data[3].scaledValue, -1);
  EXPECT_EQ(decoder.data[4].scaledValue, 2);
  for (const HidData& d : decoder.data) EXPECT_TRUE(d.isDataSet);
}

TEST(InputReport, ValueRangesGiveOneDescriptorPerUsageUpToTheElements) {
  const Bytes bytes = {
      0x05, 0x01, 0x09, 0x04, 0xA1, 0x01,  // Joystick
      0x19, 0x30, 0x29, 0x35,              //   Usage Minimum (X), Usage Maximum (Rz): six usages
      0x15, 0x00, 0x26, 0xFF, 0x00,        //   Logical 0-255
      0x35, 0x00, 0x46, 0xE8, 0x03,        //   Physical 0-1000
      0x75, 0x08, 0x95, 0x03, 0x81, 0x02,  //   three elements only
      0xC0,
  };
  Decoder decoder(Collection(bytes, 0));
  ASSERT_EQ(decoder.data.size(), 3u);
  ASSERT_TRUE(decoder.Unpack({0x00, 0x80, 0xFF}));
  EXPECT_EQ(decoder.data[0].usage, 0x30);
  EXPECT_EQ(decoder.data[2].usage, 0x32);
  EXPECT_EQ(decoder.data[0].scaledValue, 0);
  EXPECT_EQ(decoder.data[1].scaledValue, 501);  // 128 * 1000 / 255
  EXPECT_EQ(decoder.data[2].scaledValue, 1000);
}

// Full-range 32-bit limits: the scaling's intermediate product exceeds 64 bits.
TEST(InputReport, FullRangeLimitsScaleWithoutOverflow) {
  const Bytes bytes = {
      0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor collection
      0x09, 0x01,                                //   Usage (1)
      0x17, 0x00, 0x00, 0x00, 0x80,              //   Logical Minimum (INT32_MIN)
      0x27, 0xFF, 0xFF, 0xFF, 0x7F,              //   Logical Maximum (INT32_MAX)
      0x37, 0x00, 0x00, 0x00, 0x80,              //   Physical Minimum (INT32_MIN)
      0x47, 0xFF, 0xFF, 0xFF, 0x7F,              //   Physical Maximum (INT32_MAX)
      0x75, 0x20, 0x95, 0x01, 0x81, 0x02,        //   one 32-bit element
      0xC0,
  };
  struct Case {
    Bytes report;
    int32_t scaled;
  };
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0x7F}, INT32_MAX},
      {{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
      {{0x00, 0x00, 0x00, 0x00}, 0},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
  };
  Decoder decoder(Collection(bytes, 0));
  ASSERT_EQ(decoder.data.size(), 1u);
  for (const Case& c : cases) {
    ASSERT_TRUE(decoder.Unpack(c.report));
    EXPECT_EQ(decoder.data[0].scaledValue, c.scaled);
  }
}

TEST(InputReport, HugeValueRangesStopAtTheDescriptorLimit) {
  const Bytes bytes = {
      0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor collection
      0x19, 0x00, 0x2A, 0xFF, 0xFF,              //   Usage Minimum (0), Usage Maximum (0xFFFF)
      0x75, 0x02, 0x96, 0x00, 0x30,              //   Report Size (2), Report Count (12288)
      0x81, 0x02, 0x81, 0x02,                    //   twice: 24576 usages with data
      0xC0,
  };
  Decoder decoder(Collection(bytes, 0));
  ASSERT_EQ(decoder.data.size(), kMaxInputData);
  Bytes report(6144, 0);
  report[0] = 0b1100;  // element 1 (no report IDs: data from the first byte)
  ASSERT_TRUE(decoder.Unpack(report));
  EXPECT_EQ(decoder.data[1].value, 3u);
  EXPECT_EQ(decoder.data.back().usage, kMaxInputData - 1);
}

TEST(InputReport, ShortAndEmptyReportsAreRefused) {
  Decoder events(Collection(ProductReportDescriptor(0x505C), 2));
  ASSERT_TRUE(events.Unpack({kEventReportId, 0x01, 0x04}));
  // Buttons of a cut report name nothing and say why; the unpacking itself goes on.
  ASSERT_TRUE(events.Unpack({kEventReportId, 0x02}));
  EXPECT_EQ(events.data[0].status, hid_status::kInvalidReportLength);
  EXPECT_EQ(EventCode(events.data), 0);
  EXPECT_FALSE(events.Unpack({}));

  Decoder mouse(Collection(testing::ReadDescriptorFile("046D_C534_0002_0001.rdesc"), 0));
  EXPECT_FALSE(mouse.Unpack({0x02, 0x05, 0x00, 0xFB}));  // a value cannot be read
}

}  // namespace
}  // namespace tavlin::hid
