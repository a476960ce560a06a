#include "hid/product_descriptors.h"

#include "hid/product_descriptor_bytes.h"

namespace tavlin::hid {

std::span<const uint8_t> ProductReportDescriptor(uint16_t productId) {
  using namespace descriptor_bytes;
  switch (productId) {
    case 0x505C:  // keyboard
    case 0x5001:  // keyboard receiver
      return kKeyboard;
    case 0x221C:  // mouse
    case 0x221D:  // mouse receiver
    case 0x1004:  // mouse pad
      return kMouse;
    case 0x1630:  // headset
      return kHeadset;
    default:
      return {};
  }
}

}  // namespace tavlin::hid
