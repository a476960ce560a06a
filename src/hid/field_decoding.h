#pragma once

// Reading the fields of one input report: element values, and the usages a report says are present
// (1-bit variables that are set, array elements naming a usage).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hid/report_descriptor.h"

namespace tavlin::hid {

// Data bits a report with this ID carries in the collection (after the ID byte); 0 for a foreign ID.
uint64_t ReportDataBits(const TopLevelCollection& collection, uint8_t reportId);

// The raw bits of one element (the low 32 when it is wider), or nullopt when the data is too short.
std::optional<uint32_t> ElementBits(const InputField& field, uint32_t element, std::span<const uint8_t> data);

// An element as a number: sign-extended when the field's logical minimum is negative.
int64_t ElementNumber(const InputField& field, uint32_t rawBits);

// The usage an element names, or 0: a set bit of a variable field, or an array index within the logical
// limits (value v means the usage at v - logical minimum). Usage 0 means "none".
uint16_t ElementUsage(const InputField& field, uint32_t element, uint32_t rawBits);

struct UsageList {
  std::vector<uint16_t> usages;  // in field and element order
  bool truncated = false;        // more were present than maxUsages
};

// Every usage of the given page present in a report, over all button fields of that report, at most
// maxUsages. The data must hold the whole report (ReportDataBits).
UsageList PresentUsages(const TopLevelCollection& collection, uint8_t reportId, uint16_t usagePage,
                        std::span<const uint8_t> data, uint32_t maxUsages);

}  // namespace tavlin::hid
