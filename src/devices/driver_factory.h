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

}  // namespace tavlin::devices
