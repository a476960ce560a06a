#pragma once

// Builds the input report a product sends to tell the host an event code, from its report descriptor.

#include <cstdint>
#include <optional>
#include <vector>

#include "hid/report_descriptor.h"

namespace tavlin::sim {

// The report (report ID first when the descriptor uses IDs) whose first button field carries `code`;
// nullopt when no button field of the collection can express it.
std::optional<std::vector<uint8_t>> EncodeEventReport(const hid::TopLevelCollection& collection,
                                                      uint16_t code);

// The consumer collection (page 0x0C, usage 1) that can carry `code`, if any.
const hid::TopLevelCollection* FindEventCollection(const hid::ReportDescriptor& descriptor, uint16_t code);

}  // namespace tavlin::sim
