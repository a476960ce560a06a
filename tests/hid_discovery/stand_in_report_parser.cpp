// Stand-in for the report-descriptor parser until the real one lands: top-level collections with their
// usage page, usage and report IDs, which is all identity needs. Tests only.

#include "hid/report_descriptor.h"

namespace tavlin::hid {

// Walks short items: the prefix's low two bits give the data size (3 means 4 bytes), and the
// prefix with those bits cleared selects the item.
std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const uint8_t> bytes) {
  ReportDescriptor descriptor;
  uint16_t usagePage = 0;
  uint32_t usage = 0;
  int depth = 0;
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t prefix = bytes[i];
    const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    // An item whose data runs past the end makes the whole descriptor invalid.
    if (i + 1 + size > bytes.size()) return std::nullopt;
    uint32_t value = 0;
    // Data is little-endian: 06 1C FF gives a usage page of 0xFF1C.
    for (size_t b = 0; b < size; ++b) value |= static_cast<uint32_t>(bytes[i + 1 + b]) << (8 * b);
    switch (prefix & 0xFC) {
      case 0x04:
        usagePage = static_cast<uint16_t>(value);
        break;
      case 0x08:
        usage = value;
        break;
      case 0x84:
        descriptor.usesReportIds = true;
        if (!descriptor.collections.empty())
          descriptor.collections.back().reportIds.push_back(static_cast<uint8_t>(value));
        break;
      case 0xA0:
        // Only collections at depth 0 are recorded, numbered from 1; the pending usage is cleared
        // after every collection.
        if (depth++ == 0) {
          TopLevelCollection c;
          c.number = static_cast<uint16_t>(descriptor.collections.size() + 1);
          c.usagePage = size == 4 ? static_cast<uint16_t>(usage >> 16) : usagePage;
          c.usage = static_cast<uint16_t>(usage);
          descriptor.collections.push_back(c);
        }
        usage = 0;
        break;
      case 0xC0:
        // An End Collection with no collection open fails here, and a collection still open at the
        // end fails below.
        if (--depth < 0) return std::nullopt;
        break;
      case 0x80:
      case 0x90:
      case 0xB0:
        // Main items also consume the pending usage.
        usage = 0;
        break;
      default:
        break;
    }
    i += 1 + size;
  }
  if (depth != 0) return std::nullopt;
  return descriptor;
}

}  // namespace tavlin::hid
