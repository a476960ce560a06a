/*
 * Gives each product its factory build: members not set in its case keep the FirmwareConfig
 * defaults, so only the keyboard and mouse get key positions and macro units, only the mouse gets
 * sensor limits and a partly charged battery, and every product gets its own minor version.
 */
#include "sim/firmware_config.h"

namespace tavlin::sim {

FirmwareConfig DefaultFirmwareConfig(Product product) {
  FirmwareConfig config;
  switch (product) {
    case Product::Keyboard:
      config.keyPositions = 126;
      config.macroUnits = 32;
      config.firmwareMinor = 4;
      break;
    case Product::Mouse:
      config.keyPositions = 16;
      config.macroUnits = 16;
      config.sensorCode = 13093;  // the sensor with the extended DPI scale above step 48
      config.dpiStep = 100;
      config.highestStep = 124;
      config.lowestDpi = 200;
      config.firmwareMinor = 2;
      config.batteryLevel = 80;
      config.chargeState = 1;
      break;
    case Product::MousePad:
      config.firmwareMinor = 1;
      config.phoneType = 0;
      break;
    case Product::Headset:
      config.firmwareMinor = 3;
      break;
  }
  return config;
}

}  // namespace tavlin::sim
