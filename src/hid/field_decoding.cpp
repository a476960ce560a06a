/*
 * Decodes the fields of one input report from the parsed descriptor. ReportDataBits sizes a report
 * from its fields, and ElementBits pulls an element's bits out of the data. ElementNumber
 * sign-extends those bits, and ElementUsage maps them to a usage. PresentUsages chains the last
 * three over every button field of one report ID and usage page, collecting non-zero usages in
 * field and element order up to a cap.
 */
#include "hid/field_decoding.h"

#include <algorithm>

namespace tavlin::hid {

namespace {

uint64_t FieldEnd(const InputField& field) {
  // The bit just past the field's last element, computed in 64 bits so that a large size times
  // count cannot wrap; e.g. offset 8, size 1, count 16 ends at bit 24.
  return uint64_t{field.bitOffset} + uint64_t{field.bitSize} * field.count;
}

// The usage at a position of the field's usage list or range; past the end the last usage repeats, as a
// variable field with fewer usages than elements means.
uint32_t UsageAt(const InputField& field, uint64_t index) {
  if (field.isRange) return static_cast<uint32_t>(std::min<uint64_t>(field.usageMin + index, field.usageMax));
  // An empty list names no usage; returning here also keeps usages.size() - 1 from wrapping below
  // zero.
  if (field.usages.empty()) return 0;
  return field.usages[static_cast<size_t>(std::min<uint64_t>(index, field.usages.size() - 1))];
}

}  // namespace

uint64_t ReportDataBits(const TopLevelCollection& collection, uint8_t reportId) {
  uint64_t bits = 0;
  // The report's length is the furthest field end, not a sum of sizes, so gaps between fields and
  // the order fields are listed in do not matter.
  for (const InputField& field : collection.inputFields)
    if (field.reportId == reportId) bits = std::max(bits, FieldEnd(field));
  return bits;
}

std::optional<uint32_t> ElementBits(const InputField& field, uint32_t element,
                                    std::span<const uint8_t> data) {
  if (element >= field.count) return std::nullopt;
  const uint64_t start = uint64_t{field.bitOffset} + uint64_t{field.bitSize} * element;
  // The whole element must lie inside the data, even when only its low 32 bits are read; e.g.
  // offset 0, size 8, element 2 needs 24 bits, so three bytes.
  if (start + field.bitSize > uint64_t{data.size()} * 8) return std::nullopt;
  const uint32_t width = std::min<uint32_t>(field.bitSize, 32);
  uint32_t value = 0;
  for (uint32_t bit = 0; bit < width; ++bit) {
    const uint64_t at = start + bit;
    // Bits are taken least significant first within each byte, with bytes in ascending order; e.g.
    // bit 10 of the report is bit 2 of byte 1.
    if ((data[static_cast<size_t>(at / 8)] >> (at % 8)) & 1u) value |= 1u << bit;
  }
  return value;
}

int64_t ElementNumber(const InputField& field, uint32_t rawBits) {
  const uint32_t width = std::min<uint32_t>(field.bitSize, 32);
  // Widths 0 and 32 need no shifting: for width 32 the int32_t cast already gives the sign.
  if (field.logicalMin >= 0 || width == 0 || width == 32)
    return field.logicalMin >= 0 ? int64_t{rawBits} : int64_t{static_cast<int32_t>(rawBits)};
  const uint32_t signBit = 1u << (width - 1);
  // E.g. width 4, raw 0xE (14), negative minimum: sign bit 8 is set, so the value is 14 - 16 = -2.
  return (rawBits & signBit) ? int64_t{rawBits} - (int64_t{1} << width) : int64_t{rawBits};
}

uint16_t ElementUsage(const InputField& field, uint32_t element, uint32_t rawBits) {
  // A variable element stands for one fixed usage and is present whenever its bits are non-zero.
  if (field.isVariable) return rawBits != 0 ? static_cast<uint16_t>(UsageAt(field, element)) : 0;
  const int64_t value = ElementNumber(field, rawBits);
  if (value < field.logicalMin || value > field.logicalMax) return 0;
  // Out-of-limit array values name nothing; otherwise the value minus the minimum indexes the
  // usages, e.g. minimum 0 and value 4 give usageMin + 4 in a range.
  const uint64_t index = static_cast<uint64_t>(value - field.logicalMin);
  if (field.isRange) {
    const uint64_t usage = uint64_t{field.usageMin} + index;
    return usage <= field.usageMax ? static_cast<uint16_t>(usage) : 0;
  }
  return index < field.usages.size() ? static_cast<uint16_t>(field.usages[static_cast<size_t>(index)]) : 0;
}

UsageList PresentUsages(const TopLevelCollection& collection, uint8_t reportId, uint16_t usagePage,
                        std::span<const uint8_t> data, uint32_t maxUsages) {
  UsageList list;
  for (const InputField& field : collection.inputFields) {
    if (field.reportId != reportId || !field.isButton || field.usagePage != usagePage) continue;
    for (uint32_t element = 0; element < field.count; ++element) {
      const auto bits = ElementBits(field, element, data);
      // Data too short for an element ends the whole scan, returning what was found so far.
      if (!bits) return list;
      const uint16_t usage = ElementUsage(field, element, *bits);
      if (usage == 0) continue;
      // The cap is checked only when one more usage is found, so exactly maxUsages present leaves
      // truncated false.
      if (list.usages.size() >= maxUsages) {
        list.truncated = true;
        return list;
      }
      list.usages.push_back(usage);
    }
  }
  return list;
}

}  // namespace tavlin::hid
