#pragma once

// Report descriptors for tests: our products' own, and a variant of them.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hid/product_descriptors.h"

namespace tavlin::hid::testing {

// Interface 1 of the keyboard: system control (1), keys (2), consumer control (3, report 3) and the vendor
// command collection (4, report 4). `vendorPage` replaces the command collection's usage page 0xFF1C.
inline std::vector<uint8_t> CommandInterface(uint16_t vendorPage = 0xFF1C) {
  const auto bytes = ProductReportDescriptor(0x505C);
  std::vector<uint8_t> descriptor(bytes.begin(), bytes.end());
  const uint8_t usagePage[] = {0x06, 0x1C, 0xFF};
  auto at = std::search(descriptor.begin(), descriptor.end(), std::begin(usagePage), std::end(usagePage));
  if (at != descriptor.end()) {
    at[1] = static_cast<uint8_t>(vendorPage & 0xFF);
    at[2] = static_cast<uint8_t>(vendorPage >> 8);
  }
  return descriptor;
}

// Interface 0 of the same products: a plain boot keyboard, one collection.
inline std::vector<uint8_t> BootKeyboard() {
  return {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
          0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x06,
          0x75, 0x08, 0x26, 0xFF, 0x00, 0x19, 0x00, 0x29, 0xFF, 0x81, 0x00, 0xC0};
}

// The headset's interface 3: one consumer-control collection.
inline std::vector<uint8_t> HeadsetControls() {
  const auto bytes = ProductReportDescriptor(0x1630);
  return {bytes.begin(), bytes.end()};
}

}  // namespace tavlin::hid::testing
