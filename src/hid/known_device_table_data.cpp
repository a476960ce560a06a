/*
 * Holds the known-device rows in the column order noted above the array. A row's index is what
 * FindKnownRow returns and what partnerIndex names. Partners pair rows of the same role across two
 * products: rows 0 and 1 point at 2 and 3 and back, and rows 4 and 5 at 6 and 7 and back. Rows 8
 * to 10 have none.
 */
#include "hid/known_device_table.h"

namespace tavlin::hid {

namespace {
constexpr uint16_t kVendor = 0x320F;
// Command rows use collection 4 with the vendor page and event rows collection 3 with the consumer
// page, the numbers the product descriptors give those channels.
constexpr uint16_t kCommand = 0;
constexpr uint16_t kEvent = 255;
constexpr uint16_t kVendorPage = 0xFF1C;
constexpr uint16_t kVendorUsage = 0x0092;
constexpr uint16_t kConsumerPage = 0x000C;
constexpr uint16_t kConsumerControl = 0x0001;
}  // namespace

// vendor, product, mi, col, type, role, present, usage page, usage, has partner, partner
const std::array<KnownDeviceRow, kKnownDeviceCount> KnownDeviceTable = {{
    {kVendor, 0x505C, 1, 4, 1, kCommand, 0, kVendorPage, kVendorUsage, 1, 2},
    {kVendor, 0x505C, 1, 3, 1, kEvent, 0, kConsumerPage, kConsumerControl, 1, 3},
    {kVendor, 0x5001, 1, 4, 9, kCommand, 0, kVendorPage, kVendorUsage, 1, 0},
    {kVendor, 0x5001, 1, 3, 9, kEvent, 0, kConsumerPage, kConsumerControl, 1, 1},
    {kVendor, 0x221C, 1, 4, 2, kCommand, 0, kVendorPage, kVendorUsage, 1, 6},
    {kVendor, 0x221C, 1, 3, 2, kEvent, 0, kConsumerPage, kConsumerControl, 1, 7},
    {kVendor, 0x221D, 1, 4, 6, kCommand, 0, kVendorPage, kVendorUsage, 1, 4},
    {kVendor, 0x221D, 1, 3, 6, kEvent, 0, kConsumerPage, kConsumerControl, 1, 5},
    {kVendor, 0x1004, 1, 4, 3, kCommand, 0, kVendorPage, kVendorUsage, 0, 0},
    {kVendor, 0x1004, 1, 3, 3, kEvent, 0, kConsumerPage, kConsumerControl, 0, 0},
    {0x0C76, 0x1630, 3, 0, 7, kCommand, 0, kConsumerPage, kConsumerControl, 0, 0},
}};

}  // namespace tavlin::hid
