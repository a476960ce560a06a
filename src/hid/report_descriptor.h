#pragma once

// HID report descriptors: what one interface's descriptor declares, per top-level collection.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavlin::hid {

// One Input main item, as much as decoding a report needs.
struct InputField {
  uint8_t reportId = 0;    // 0 when the interface uses no report IDs
  uint32_t bitOffset = 0;  // from the first data byte (after the report ID byte, if any)
  uint32_t bitSize = 0;    // per element
  uint32_t count = 0;      // elements
  uint16_t usagePage = 0;
  bool isConstant = false;  // padding
  bool isVariable = false;  // false: an array of usage indices
  bool isButton = false;    // a button capability (1-bit variables or an array)
  bool isRange = false;     // usages given by Usage Minimum/Maximum
  uint32_t usageMin = 0;    // range, or the first usage
  uint32_t usageMax = 0;
  std::vector<uint32_t> usages;  // explicit usages in order (not a range)
  int32_t logicalMin = 0;
  int32_t logicalMax = 0;
  int32_t physicalMin = 0;
  int32_t physicalMax = 0;
};

struct TopLevelCollection {
  uint16_t number = 0;  // 1-based, in descriptor order
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  std::vector<uint8_t> reportIds;  // the report IDs its items use; empty when the interface has none
  // Longest report of each kind in bytes plus one byte for the report ID; 0 when the collection has none.
  uint16_t inputReportLength = 0;
  uint16_t outputReportLength = 0;
  uint16_t featureReportLength = 0;
  std::vector<InputField> inputFields;

  bool UsesReportId(uint8_t id) const {
    if (reportIds.empty()) return id == 0;
    for (uint8_t own : reportIds)
      if (own == id) return true;
    return false;
  }
};

struct ReportDescriptor {
  std::vector<TopLevelCollection> collections;
  bool usesReportIds = false;
};

// nullopt when the descriptor is malformed (truncated item, unbalanced collections, pop without push, ...).
std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const uint8_t> bytes);

}  // namespace tavlin::hid
