#pragma once

// The report descriptors our products present on their command/event interface (interface 1 of the keyboard,
// the mouse, their receivers and the mouse pad; interface 3 of the headset). The simulator serves them and
// the tests parse them.

#include <cstdint>
#include <span>

namespace tavlin::hid {

// Report IDs on interface 1 of the keyboard, the mouse, their receivers and the mouse pad.
inline constexpr uint8_t kSystemControlReportId = 0x01;  // collection 1
inline constexpr uint8_t kKeysReportId = 0x02;           // collection 2
inline constexpr uint8_t kEventReportId = 0x03;          // collection 3: the event code, 16 bits
inline constexpr uint8_t kCommandReportId = 0x04;        // collection 4 (and the headset): 64-byte commands

// Report IDs on the headset's interface 3 (one consumer collection).
inline constexpr uint8_t kHeadsetKeysReportId = 0x01;
inline constexpr uint8_t kHeadsetLightReportId = 0xFF;  // 17-byte light output reports

// The descriptor of the product's command/event interface; empty for a product we do not know.
std::span<const uint8_t> ProductReportDescriptor(uint16_t productId);

}  // namespace tavlin::hid
