/*
 * Chooses the device backend at startup: udev unless simulating, the default simulator with no
 * scenario file, or a simulator built from the loaded scenario.
 */
#include "app/device_backend.h"

#include <cstdio>

#include "hid/udev_backend.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"

namespace tavlin::app {

std::unique_ptr<hid::HidBackend> MakeDeviceBackend(bool simulate, const QString& scenarioFile) {
  if (!simulate) return std::make_unique<hid::UdevBackend>();
  if (scenarioFile.isEmpty()) return std::make_unique<sim::SimBackend>();
  std::string error;
  const auto scenario = sim::LoadScenario(scenarioFile.toStdString(), &error);
  if (!scenario) {
    std::fprintf(stderr, "tavlin: %s: %s\n", qPrintable(scenarioFile), error.c_str());
    // The caller must handle null; the reason is already printed.
    return nullptr;
  }
  return std::make_unique<sim::SimBackend>(*scenario);
}

}  // namespace tavlin::app
