#include "devices/driver_factory.h"

#include "devices/device_class_table.h"
#include "devices/folder_macro_hooks.h"
#include "devices/keyboard_effects_engine.h"
#include "devices/keyboard_driver.h"
#include "devices/mouse_driver.h"
#include "devices/mouse_pad_driver.h"
#include "devices/receiver_product_driver.h"
#include "headset/vi6533_device.h"
#include "profiles/headset_profile_data.h"
#include "profiles/keyboard_profile_data.h"
#include "profiles/mouse_profile_data.h"

namespace tavlin::devices {

namespace {

// The mouse's macros are those of its product folder.
MouseDriverOptions MouseMacros() {
  MouseDriverOptions options;
  options.macros = std::make_shared<FolderMacroHooks>();
  return options;
}

// The keyboard's macros are those of its product folder.
KeyboardDriverOptions KeyboardMacros() {
  KeyboardDriverOptions options;
  options.macros = std::make_shared<FolderMacroHooks>();
  return options;
}

}  // namespace

DriverPtr MakeDriver(size_t classRow) {
  switch (classRow) {
    case kMouseClass:
      return MakeDriverPtr<MouseDriver>(std::make_unique<profiles::CMouseProfiledata>(), MouseMacros());
    case kKeyboardClass: {
      DriverPtr driver = MakeDriverPtr<KeyboardDriver>(std::make_unique<profiles::CKeyboardProfiledata>(),
                                                       KeyboardMacros());
      auto& keyboard = static_cast<KeyboardDriver&>(*driver);
      keyboard.SetLightEffects(std::make_shared<KeyboardEffectsEngine>(keyboard.lightState()));
      return driver;
    }
    case kMousePadClass:
      return MakeDriverPtr<MousePadDriver>(std::make_unique<profiles::CBasicProfiledata>());
    case kHeadsetClass:
      return MakeDriverPtr<headset::CTessaroVI6533Device>(std::make_unique<profiles::CVi6533Profiledata>());
    default:
      return nullptr;
  }
}

}  // namespace tavlin::devices
