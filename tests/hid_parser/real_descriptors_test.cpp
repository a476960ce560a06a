// Real devices' report descriptors against what the host reported for them: which collection carries which
// usage, and how long its reports are.

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <map>

#include "descriptor_files.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {
namespace {

using testing::DescriptorDir;
using testing::ReadDescriptorFile;

struct Lengths {
  uint16_t input, output, feature;
};

// Report byte lengths of the collection the host named, with the ID byte (also when a device uses none).
const std::map<std::string, Lengths> kExpectedLengths = {
    {"045E_02FF_0005_0001.rdesc", {16, 0, 0}},   {"046A_0011_0006_0001.rdesc", {9, 2, 0}},
    {"046D_0A37_0001_000C.rdesc", {33, 37, 0}},  {"046D_B010_0001_000C.rdesc", {2, 0, 0}},
    {"046D_B010_0001_FF00.rdesc", {7, 7, 0}},    {"046D_B010_0002_0001.rdesc", {7, 0, 0}},
    {"046D_B010_0002_FF00.rdesc", {20, 20, 0}},  {"046D_B010_0006_0001.rdesc", {9, 2, 0}},
    {"046D_C077_0002_0001.rdesc", {5, 0, 0}},    {"046D_C283_0004_0001.rdesc", {8, 9, 0}},
    {"046D_C52F_0001_000C.rdesc", {5, 0, 0}},    {"046D_C52F_0001_FF00.rdesc", {7, 7, 0}},
    {"046D_C52F_0002_0001.rdesc", {9, 0, 0}},    {"046D_C52F_0002_FF00.rdesc", {20, 20, 0}},
    {"046D_C534_0001_000C.rdesc", {5, 0, 0}},    {"046D_C534_0001_FF00.rdesc", {7, 7, 0}},
    {"046D_C534_0002_0001.rdesc", {8, 0, 0}},    {"046D_C534_0002_FF00.rdesc", {20, 20, 0}},
    {"046D_C534_0006_0001.rdesc", {9, 2, 0}},    {"046D_C534_0080_0001.rdesc", {2, 0, 0}},
    {"047F_C056_0001_000C.rdesc", {33, 37, 0}},  {"047F_C056_0003_FFA0.rdesc", {33, 33, 3}},
    {"047F_C056_0005_000B.rdesc", {2, 2, 0}},    {"1532_00A3_0002_0001.rdesc", {9, 0, 91}},
    {"17CC_1130_0000_FF01.rdesc", {53, 95, 33}},
};

Json::Value Manifest() {
  std::ifstream in(DescriptorDir() + "manifest.json");
  Json::Value root;
  Json::Reader().parse(in, root);
  return root;
}

// The collection the host meant: the numbered one where the file holds that many, else (the file holds a
// part of the interface) the first with the usage.
const TopLevelCollection* NamedCollection(const ReportDescriptor& descriptor, const Json::Value& entry) {
  const auto& all = descriptor.collections;
  if (entry["windows_collection"].isInt()) {
    const auto number = static_cast<size_t>(entry["windows_collection"].asInt());
    if (number >= 1 && number <= all.size()) return &all[number - 1];
  }
  for (const auto& collection : all)
    if (collection.usagePage == entry["usage_page"].asInt() && collection.usage == entry["usage"].asInt())
      return &collection;
  return nullptr;
}

TEST(RealDescriptors, AgreeWithTheHostOnCollectionsAndReportLengths) {
  const Json::Value manifest = Manifest();
  ASSERT_EQ(manifest.size(), kExpectedLengths.size());
  for (const Json::Value& entry : manifest) {
    const std::string file = entry["file"].asString();
    SCOPED_TRACE(file);
    const auto bytes = ReadDescriptorFile(file);
    ASSERT_FALSE(bytes.empty());
    const auto descriptor = ParseReportDescriptor(bytes);
    ASSERT_TRUE(descriptor.has_value());
    ASSERT_FALSE(descriptor->collections.empty());
    for (size_t i = 0; i < descriptor->collections.size(); ++i)
      EXPECT_EQ(descriptor->collections[i].number, i + 1);

    const TopLevelCollection* named = NamedCollection(*descriptor, entry);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->usagePage, entry["usage_page"].asInt());
    EXPECT_EQ(named->usage, entry["usage"].asInt());
    if (entry["windows_collection"].isNull()) {
      EXPECT_EQ(named->number, 1);
    }
    const Lengths expected = kExpectedLengths.at(file);
    EXPECT_EQ(named->inputReportLength, expected.input);
    EXPECT_EQ(named->outputReportLength, expected.output);
    EXPECT_EQ(named->featureReportLength, expected.feature);
  }
}

// One interface's whole descriptor: six top-level collections, each with its own report ID.
TEST(RealDescriptors, WholeInterfaceListsEveryCollectionInOrder) {
  const auto descriptor = ParseReportDescriptor(ReadDescriptorFile("046D_B010_0001_000C.rdesc"));
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_TRUE(descriptor->usesReportIds);
  struct Expected {
    uint16_t page, usage;
    uint8_t id;
  };
  const Expected expected[] = {{0x0001, 0x02, 0x02}, {0x000C, 0x01, 0x03}, {0xFF00, 0x01, 0x10},
                               {0xFF00, 0x02, 0x11}, {0x0001, 0x06, 0x04}, {0x000C, 0x01, 0x05}};
  ASSERT_EQ(descriptor->collections.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& collection = descriptor->collections[i];
    EXPECT_EQ(collection.usagePage, expected[i].page) << i;
    EXPECT_EQ(collection.usage, expected[i].usage) << i;
    EXPECT_EQ(collection.reportIds, std::vector<uint8_t>{expected[i].id}) << i;
  }
}

// Reports without IDs: lengths still count one byte for the ID, and the list of IDs is empty.
TEST(RealDescriptors, DevicesWithoutReportIds) {
  const auto descriptor = ParseReportDescriptor(ReadDescriptorFile("046D_C52F_0002_0001.rdesc"));
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_FALSE(descriptor->usesReportIds);
  ASSERT_EQ(descriptor->collections.size(), 1u);
  EXPECT_TRUE(descriptor->collections[0].reportIds.empty());
  EXPECT_TRUE(descriptor->collections[0].UsesReportId(0));
}

}  // namespace
}  // namespace tavlin::hid
