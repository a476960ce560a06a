#pragma once

// Opening a product's command channel on an interface path.

#include <string>

#include "hid/device_connection.h"
#include "hid/hid_backend.h"

namespace tavlin::devices {

// Connects `connection` through `link` on the collection the path names (under the connection's
// transaction lock). False, leaving the connection disconnected, when the node is gone, carries another
// device, or the collection is missing.
bool OpenCommandLink(hid::HidBackend& backend, const std::string& path, hid::CommandLink link,
                     hid::DeviceConnection& connection);

}  // namespace tavlin::devices
