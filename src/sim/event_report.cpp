/*
 * Turns an event code into the input report a product's descriptor would send. It finds the first
 * non-constant button field that lists the code and sets one bit or one array element in a zeroed
 * buffer. The report ID goes in front when the collection uses IDs.
 */
#include "sim/event_report.h"

#include <algorithm>

namespace tavlin::sim {

namespace {

constexpr uint16_t kConsumerPage = 0x0C;
constexpr uint16_t kConsumerControl = 0x01;

// The element value that selects `code` in the field, or nullopt when the field does not list it.
std::optional<uint32_t> UsageIndex(const hid::InputField& field, uint16_t code) {
  // A range maps the code to its distance from usageMin; min 16 with code 18 gives 2. A list gives
  // the code's position in it.
  if (field.isRange) {
    if (code < field.usageMin || code > field.usageMax) return std::nullopt;
    return code - field.usageMin;
  }
  const auto it = std::find(field.usages.begin(), field.usages.end(), uint32_t{code});
  if (it == field.usages.end()) return std::nullopt;
  return static_cast<uint32_t>(it - field.usages.begin());
}

const hid::InputField* EventField(const hid::TopLevelCollection& collection, uint16_t code) {
  for (const hid::InputField& field : collection.inputFields)
    if (field.isButton && !field.isConstant && UsageIndex(field, code)) return &field;
  return nullptr;
}

void PutBits(std::vector<uint8_t>& data, size_t bitOffset, uint32_t bitSize, uint32_t value) {
  // Bits go least significant first from bitOffset, at most 32, and stop at the buffer's end. They
  // are only ever set, so the buffer has to start zeroed.
  for (uint32_t bit = 0; bit < bitSize && bit < 32; ++bit) {
    const size_t at = bitOffset + bit;
    if (at / 8 >= data.size()) return;
    if ((value >> bit) & 1u) data[at / 8] = static_cast<uint8_t>(data[at / 8] | (1u << (at % 8)));
  }
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeEventReport(const hid::TopLevelCollection& collection,
                                                      uint16_t code) {
  const hid::InputField* field = EventField(collection, code);
  if (!field || collection.inputReportLength == 0) return std::nullopt;
  // EventField found the code in this field, so UsageIndex has a value here.
  const uint32_t index = *UsageIndex(*field, code);
  const bool withId = !collection.reportIds.empty();
  // The buffer is one byte shorter than inputReportLength; the ID byte is added in front only
  // below.
  std::vector<uint8_t> data(collection.inputReportLength - 1u, 0);
  if (field->isVariable) {
    // A variable field has one element per usage, so element `index` is set to 1. With 1-bit
    // elements from bit 8, index 3 lands at bit 11, in byte 1.
    PutBits(data, field->bitOffset + size_t{index} * field->bitSize, field->bitSize, 1);
  } else {
    // An array field names its usage by index from the logical minimum; the first element is enough.
    PutBits(data, field->bitOffset, field->bitSize, static_cast<uint32_t>(field->logicalMin) + index);
  }
  if (!withId) return data;
  std::vector<uint8_t> report{field->reportId};
  report.insert(report.end(), data.begin(), data.end());
  return report;
}

const hid::TopLevelCollection* FindEventCollection(const hid::ReportDescriptor& descriptor, uint16_t code) {
  // The first consumer-control collection that has a button field for the code wins.
  for (const hid::TopLevelCollection& collection : descriptor.collections)
    if (collection.usagePage == kConsumerPage && collection.usage == kConsumerControl &&
        EventField(collection, code))
      return &collection;
  return nullptr;
}

}  // namespace tavlin::sim
