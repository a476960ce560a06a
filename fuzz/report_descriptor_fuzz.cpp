// A report descriptor as a device presents it, then reports decoded against what it declared: the data
// of each report is the input itself behind the report ID, so odd declarations meet odd data.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hid/input_report.h"
#include "hid/report_descriptor.h"

using namespace tavlin::hid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  const auto descriptor = ParseReportDescriptor(input);
  if (!descriptor) return 0;
  for (const TopLevelCollection& collection : descriptor->collections) {
    std::vector<HidData> decoded = PrepareInputData(collection);
    std::vector<uint8_t> ids = collection.reportIds;
    if (ids.empty()) ids.push_back(0);
    for (uint8_t id : ids) {
      std::vector<uint8_t> report;
      if (descriptor->usesReportIds) report.push_back(id);
      report.insert(report.end(), input.begin(), input.end());
      report.resize(collection.inputReportLength + 1u, 0);
      UnpackInputReport(collection, report, decoded);
      (void)EventCode(decoded);
    }
  }
  return 0;
}
