/*
 * Turns a collection's input fields into HidData descriptors once per open, then fills the
 * descriptors that match a report's ID on each input report. PrepareInputData creates one
 * descriptor per button capability and one per usage of a value field, with button usage lists
 * sized per usage page. UnpackInputReport splits off the report ID and checks the report length
 * against what is declared for that ID. It then fills button usage lists or raw and scaled values
 * through the field_decoding helpers. EventCode reads the first usage of the first descriptor.
 */
#include "hid/input_report.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "hid/field_decoding.h"

namespace tavlin::hid {

namespace {

// A field with neither a usage range nor listed usages is padding and gets no descriptor.
bool HasUsages(const InputField& field) { return field.isRange || !field.usages.empty(); }

// Usages a report may name per usage page: the elements of every button field of that page.
std::map<uint16_t, uint32_t> MaxUsageLengths(const TopLevelCollection& collection) {
  std::map<uint16_t, uint32_t> lengths;
  for (const InputField& field : collection.inputFields) {
    if (!field.isButton || !HasUsages(field)) continue;
    uint32_t& length = lengths[field.usagePage];
    // Each field's count and the running total are both capped. For example, page 9 button fields
    // of 8 and 16 elements give a list length of 24.
    length = std::min(kMaxUsageListLength, length + std::min(field.count, kMaxUsageListLength));
  }
  return lengths;
}

HidData ButtonData(const InputField& field, uint32_t fieldIndex, uint32_t usageMin, uint32_t usageMax,
                   uint32_t maxUsageLength) {
  HidData data;
  data.isButtonData = true;
  data.usagePage = field.usagePage;
  data.reportId = field.reportId;
  data.usageMin = usageMin;
  data.usageMax = usageMax;
  data.maxUsageLength = maxUsageLength;
  // The usage list is zero-filled at the page's full length up front, so unpacking only overwrites
  // entries and never resizes.
  data.usages.assign(maxUsageLength, 0);
  data.fieldIndex = fieldIndex;
  return data;
}

HidData ValueData(const InputField& field, uint32_t fieldIndex, uint32_t usage, uint32_t element) {
  HidData data;
  data.usagePage = field.usagePage;
  data.reportId = field.reportId;
  // The usage is narrowed to 16 bits here.
  data.usage = static_cast<uint16_t>(usage);
  data.fieldIndex = fieldIndex;
  data.element = element;
  return data;
}

void AddButtons(const InputField& field, uint32_t index, uint32_t maxLength, std::vector<HidData>& out) {
  if (field.isRange) {
    out.push_back(ButtonData(field, index, field.usageMin, field.usageMax, maxLength));
    return;
  }
  // Listed usages are separate capabilities, each a range of one.
  for (uint32_t usage : field.usages) out.push_back(ButtonData(field, index, usage, usage, maxLength));
}

// One descriptor per usage; a usage beyond the field's elements has no data and is left out.
void AddValues(const InputField& field, uint32_t index, std::vector<HidData>& out) {
  if (field.isRange) {
    // The span is computed in 64 bits, so a range from 0 to UINT32_MAX does not wrap. For example,
    // usages 0x30..0x32 on a field of count 5 give span 3, so three descriptors with elements 0 to
    // 2. An inverted range gives none.
    const uint64_t span = uint64_t{field.usageMax} - field.usageMin + 1;
    const uint64_t count = field.usageMax < field.usageMin ? 0 : std::min<uint64_t>(span, field.count);
    for (uint32_t i = 0; i < count; ++i) out.push_back(ValueData(field, index, field.usageMin + i, i));
    return;
  }
  // Listed usages beyond the field's count get no descriptor, and elements beyond the listed
  // usages get none either.
  const size_t count = std::min<size_t>(field.usages.size(), field.count);
  for (uint32_t i = 0; i < count; ++i) out.push_back(ValueData(field, index, field.usages[i], i));
}

// Only the usages of the descriptor's own range, in their order, zero-terminated when there is room.
void KeepOwnUsages(HidData& data, const std::vector<uint16_t>& present) {
  // The whole list is cleared first, so usages from the previous report do not survive into this
  // one.
  std::fill(data.usages.begin(), data.usages.end(), uint16_t{0});
  size_t kept = 0;
  for (uint16_t usage : present)
    if (usage >= data.usageMin && usage <= data.usageMax && kept < data.usages.size())
      data.usages[kept++] = usage;
}

uint32_t ScaleValue(const InputField& field, int64_t number, int32_t& scaled) {
  // Physical limits of 0 and 0 mean "same as logical". For example, logical 0..255, physical
  // 0..1000 and value 128 give 128*1000/255, which is 501 after integer division. On any error
  // status, scaled is left unchanged.
  int64_t physicalMin = field.physicalMin;
  int64_t physicalMax = field.physicalMax;
  if (physicalMin == 0 && physicalMax == 0) {
    physicalMin = field.logicalMin;
    physicalMax = field.logicalMax;
  }
  if (field.logicalMax <= field.logicalMin || physicalMax < physicalMin)
    return hid_status::kBadLogicalPhysical;
  // A value outside the logical limits is reported as kNull, and no scaled value is written.
  if (number < field.logicalMin || number > field.logicalMax) return hid_status::kNull;
  // offset * physical / logical, where each span reaches 2^32 - 1 with full-range 32-bit limits and their
  // product does not fit 64 bits. offset <= logical, so offset = q * logical + r with q 0 or 1, and
  // r * physical stays below 2^64.
  const auto offset = static_cast<uint64_t>(number - field.logicalMin);
  const auto physical = static_cast<uint64_t>(physicalMax - physicalMin);
  const auto logical = static_cast<uint64_t>(int64_t{field.logicalMax} - field.logicalMin);
  const uint64_t scaledOffset = offset / logical * physical + offset % logical * physical / logical;
  const int64_t result = static_cast<int64_t>(scaledOffset) + physicalMin;
  // The result is clamped into the int32 range that scaledValue holds.
  scaled = static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
  return hid_status::kSuccess;
}

bool UnpackValue(const TopLevelCollection& collection, uint8_t reportId, std::span<const uint8_t> payload,
                 HidData& data) {
  const InputField& field = collection.inputFields[data.fieldIndex];
  // The whole report must be at least as long as the bits declared for its ID, and the element
  // itself must be readable. Failing either leaves value and scaledValue unchanged.
  const auto bits = uint64_t{payload.size()} * 8 < ReportDataBits(collection, reportId)
                        ? std::nullopt
                        : ElementBits(field, data.element, payload);
  if (!bits) {
    data.status = hid_status::kInvalidReportLength;
    return false;
  }
  data.value = *bits;
  // The function returns true even when scaling sets a non-success status; the raw value is still
  // stored.
  data.status = ScaleValue(field, ElementNumber(field, *bits), data.scaledValue);
  return true;
}

void UnpackButtons(const TopLevelCollection& collection, uint8_t reportId, std::span<const uint8_t> payload,
                   HidData& data) {
  // A short report marks this descriptor and empties its list. Unlike a value, this does not stop
  // the unpack of other descriptors.
  if (uint64_t{payload.size()} * 8 < ReportDataBits(collection, reportId)) {
    data.status = hid_status::kInvalidReportLength;
    std::fill(data.usages.begin(), data.usages.end(), uint16_t{0});
    return;
  }
  // PresentUsages collects the whole page's usages for this report ID. KeepOwnUsages then keeps
  // only those inside this descriptor's range.
  const UsageList present = PresentUsages(collection, reportId, data.usagePage, payload, data.maxUsageLength);
  data.status = present.truncated ? hid_status::kBufferTooSmall : hid_status::kSuccess;
  KeepOwnUsages(data, present.usages);
}

}  // namespace

std::vector<HidData> PrepareInputData(const TopLevelCollection& collection) {
  const auto maxLengths = MaxUsageLengths(collection);
  std::vector<HidData> buttons;
  std::vector<HidData> values;
  // The loop index becomes the descriptor's fieldIndex, which unpacking uses to find the field
  // again.
  for (uint32_t i = 0; i < collection.inputFields.size(); ++i) {
    const InputField& field = collection.inputFields[i];
    if (!HasUsages(field)) continue;  // padding
    if (buttons.size() + values.size() >= kMaxInputData) break;
    // A button field with usages always has a page entry, because MaxUsageLengths counted every
    // such field, so at() finds it.
    if (field.isButton)
      AddButtons(field, i, maxLengths.at(field.usagePage), buttons);
    else
      AddValues(field, i, values);
  }
  buttons.insert(buttons.end(), std::make_move_iterator(values.begin()),
                 std::make_move_iterator(values.end()));
  // A field can add several descriptors past the limit checked in the loop; the overflow is
  // trimmed here.
  if (buttons.size() > kMaxInputData) buttons.resize(kMaxInputData);
  return buttons;
}

bool UnpackInputReport(const TopLevelCollection& collection, std::span<const uint8_t> report,
                       std::vector<HidData>& data) {
  if (report.empty()) return false;
  const bool withId = !collection.reportIds.empty();
  // A collection without report IDs unpacks as ID 0, with the whole report as payload.
  const uint8_t reportId = withId ? report[0] : 0;
  const auto payload = withId ? report.subspan(1) : report;
  for (HidData& entry : data) {
    // Descriptors whose fieldIndex does not exist in this collection are skipped rather than read
    // out of range.
    if (entry.reportId != reportId || entry.fieldIndex >= collection.inputFields.size()) continue;
    if (entry.isButtonData) {
      UnpackButtons(collection, reportId, payload, entry);
    } else if (!UnpackValue(collection, reportId, payload, entry)) {
      // The first unreadable value stops the unpack. Earlier descriptors are already updated, and
      // later ones keep their previous contents.
      return false;
    }
    entry.isDataSet = true;
  }
  return true;
}

uint16_t EventCode(std::span<const HidData> data) {
  // Only a button descriptor in first place yields a code; a value descriptor first gives 0.
  if (data.empty() || !data.front().isButtonData || data.front().usages.empty()) return 0;
  return data.front().usages.front();
}

}  // namespace tavlin::hid
