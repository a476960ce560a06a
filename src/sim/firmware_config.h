#pragma once

// What one simulated product is built with: memory sizes, sensor limits, firmware version, battery.

#include <cstdint>

#include "sim/sim_types.h"

namespace tavlin::sim {

// The key table is transferred in one go of at most 512 bytes, 3 bytes per key position.
inline constexpr uint8_t kMaxKeyPositions = 170;

struct FirmwareConfig {
  uint8_t keyPositions = 0;   // information block byte 5
  uint8_t macroUnits = 0;     // information block byte 6: macro capacity in 128-byte units
  uint16_t sensorCode = 0;    // bytes 9-10 (mouse)
  uint8_t dpiStep = 0;        // byte 11
  uint16_t highestStep = 0;   // bytes 12-13
  uint16_t lowestDpi = 0;     // bytes 14-15
  uint8_t firmwareMajor = 1;  // bytes 16-17
  uint8_t firmwareMinor = 0;
  // Power status record
  uint8_t batteryLevel = 100;  // 0-100
  uint8_t chargeState = 0;     // 0 full/powered, 1 charging, 2 on battery
  uint8_t phoneType = 0;       // what lies on the pad's charging surface: 1, 2, 3 or none
};

FirmwareConfig DefaultFirmwareConfig(Product product);

}  // namespace tavlin::sim
