#pragma once

// Which driver each product family gets.

#include <cstddef>
#include <functional>
#include <memory>

#include "devices/device_driver.h"

namespace tavlin::devices {

using DriverFactory = std::function<DriverPtr(size_t classRow)>;

// The program's drivers, by device-class row, each with its kind of profile data.
DriverPtr MakeDriver(size_t classRow);

// What every driver of the class is configured with: its page layout, light and key counts, power display,
// folder and page variant. The profile and the identity are the caller's to add.
DriverSetup ClassSetup(size_t classRow);

}  // namespace tavlin::devices
