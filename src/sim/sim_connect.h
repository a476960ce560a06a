#pragma once

// Opening a simulated product's command and event interfaces directly, for tests and tools that do not
// run discovery.

#include "hid/device_connection.h"
#include "hid/hid_channel.h"
#include "sim/sim_backend.h"

namespace tavlin::sim {

// Connects `connection` to the product's command collection over `via`, as the device manager would:
// the matching link, and for the keyboard and the mouse the connection kind (56 or 24 payload bytes).
// False when that connection is not plugged.
bool ConnectCommands(SimBackend& backend, Product product, Connection via, hid::DeviceConnection& connection);

// Opens `channel` on the product's event collection over `via`; false when there is none.
bool OpenEvents(SimBackend& backend, Product product, Connection via, hid::HidChannel& channel);

}  // namespace tavlin::sim
