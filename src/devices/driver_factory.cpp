/*
 * Turns a class row into driver setup and a driver. ClassSetup copies the class-table and
 * page-table entries for the row into a DriverSetup. MakeDriver builds the driver for one of four
 * classes, each with its own profile data object. Mouse and keyboard drivers each get a new folder
 * macro hook object, and the keyboard also gets an effects engine built over its own light state.
 * Any other row yields null, and CreateDevicePage treats that as failure.
 */
#include "devices/driver_factory.h"

#include "devices/device_class_table.h"
#include "devices/folder_macro_hooks.h"
#include "devices/receiver_product_driver.h"
#include "products/headset/headset_profile_data.h"
#include "products/headset/vi6533_device.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_effects_engine.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_driver.h"
#include "products/mouse/mouse_profile_data.h"
#include "products/pad/mouse_pad_driver.h"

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

DriverSetup ClassSetup(size_t classRow) {
  // Both tables are indexed by the same row. at() throws for a row beyond either table.
  const DeviceClassRow& c = kDeviceClassTable.at(classRow);
  const DevicePageRow& p = kDevicePageTable.at(classRow);
  DriverSetup setup;
  setup.pageSkinFile = p.pageSkin;
  setup.keyCount = p.keyCount;
  setup.lightCount = p.lightCount;
  setup.classIndex = classRow;
  setup.hasPowerDisplay = p.hasPowerDisplay;
  setup.folderName = c.folderName;
  setup.pageVariant = c.pageVariant;
  setup.lightConfigName = p.lightConfigName;
  return setup;
}

DriverPtr MakeDriver(size_t classRow) {
  switch (classRow) {
    case kMouseClass:
      return MakeDriverPtr<MouseDriver>(std::make_unique<profiles::CMouseProfiledata>(), MouseMacros());
    case kKeyboardClass: {
      DriverPtr driver = MakeDriverPtr<KeyboardDriver>(std::make_unique<profiles::CKeyboardProfiledata>(),
                                                       KeyboardMacros());
      // The cast holds because the driver was just built as a KeyboardDriver.
      auto& keyboard = static_cast<KeyboardDriver&>(*driver);
      // The engine reads the keyboard's light state and is handed back to the same keyboard.
      keyboard.SetLightEffects(std::make_shared<KeyboardEffectsEngine>(keyboard.lightState()));
      return driver;
    }
    case kMousePadClass:
      return MakeDriverPtr<MousePadDriver>(std::make_unique<profiles::CBasicProfiledata>());
    case kHeadsetClass:
      return MakeDriverPtr<headset::CTessaroVI6533Device>(std::make_unique<profiles::CVi6533Profiledata>());
    default:
      // Rows other than the four classes have no driver.
      return nullptr;
  }
}

}  // namespace tavlin::devices
