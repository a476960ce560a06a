#pragma once

// Decoding a collection's input reports into data descriptors: one per button capability (a field, or one
// usage of a field with listed usages) and one per usage of every value field. Event threads read the
// event code from them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hid/report_descriptor.h"

namespace tavlin::hid {

// Status of the last decoding of a descriptor.
namespace hid_status {
inline constexpr uint32_t kSuccess = 0x00110000;
inline constexpr uint32_t kNull = 0x80110001;                 // value outside its logical limits
inline constexpr uint32_t kInvalidReportLength = 0xC0110003;  // the report is shorter than declared
inline constexpr uint32_t kBadLogicalPhysical = 0xC0110006;   // limits that cannot be scaled
inline constexpr uint32_t kBufferTooSmall = 0xC0110007;       // more usages present than the list holds
}  // namespace hid_status

// A report never names more usages than this, and a collection never gets more descriptors, whatever a
// (broken or hostile) descriptor declares; preparing stops there without error.
inline constexpr uint32_t kMaxUsageListLength = 4096;
inline constexpr size_t kMaxInputData = 4096;

struct HidData {
  bool isButtonData = false;
  uint16_t usagePage = 0;
  uint32_t status = hid_status::kSuccess;
  uint32_t reportId = 0;
  bool isDataSet = false;  // the last unpacked report filled this entry

  // Button data.
  uint32_t usageMin = 0;  // both equal to the single usage when not a range
  uint32_t usageMax = 0;
  uint32_t maxUsageLength = 0;
  std::vector<uint16_t> usages;  // maxUsageLength long; the usages present, zero-terminated when shorter

  // Value data.
  uint16_t usage = 0;
  uint32_t value = 0;  // raw bits
  int32_t scaledValue = 0;

  // Where the data comes from: the collection's input field and, for a value, its element.
  uint32_t fieldIndex = 0;
  uint32_t element = 0;
};

// Button descriptors in field order, then value descriptors, at most kMaxInputData. Prepared once per open.
std::vector<HidData> PrepareInputData(const TopLevelCollection& collection);

// Decodes one input report (report ID first when the collection uses IDs) into the descriptors of its
// report ID. False when the report is empty or a value cannot be read from it; a report of an ID no
// descriptor has unpacks successfully and changes nothing.
bool UnpackInputReport(const TopLevelCollection& collection, std::span<const uint8_t> report,
                       std::vector<HidData>& data);

// What a device's event thread acts on: the first usage of the first descriptor, 0 when there is none.
uint16_t EventCode(std::span<const HidData> data);

}  // namespace tavlin::hid
