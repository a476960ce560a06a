#pragma once

#include <QString>
#include <memory>

#include "hid/hid_backend.h"

namespace tavlin::app {

// Where the products come from: the kernel's hidraw nodes, or with `simulate` the simulated products
// (those of `scenarioFile` when given, else all four). Null, with the reason printed, when the scenario
// file cannot be read.
std::unique_ptr<hid::HidBackend> MakeDeviceBackend(bool simulate, const QString& scenarioFile);

}  // namespace tavlin::app
