#include "devices/driver_factory.h"

#include "devices/device_class_table.h"
#include "devices/mouse_pad_driver.h"
#include "devices/receiver_product_driver.h"
#include "profiles/headset_profile_data.h"
#include "profiles/keyboard_profile_data.h"
#include "profiles/mouse_profile_data.h"

namespace tavlin::devices {

std::unique_ptr<UsbDeviceDriver> MakeDriver(size_t classRow) {
  switch (classRow) {
    case kMouseClass:
      return std::make_unique<MouseDriver>(std::make_unique<profiles::CMouseProfiledata>());
    case kKeyboardClass:
      return std::make_unique<KeyboardDriver>(std::make_unique<profiles::CKeyboardProfiledata>());
    case kMousePadClass:
      return std::make_unique<MousePadDriver>(std::make_unique<profiles::CBasicProfiledata>());
    case kHeadsetClass:
      return std::make_unique<UsbDeviceDriver>(std::make_unique<profiles::CVi6533Profiledata>());
    default:
      return nullptr;
  }
}

}  // namespace tavlin::devices
