#pragma once

// Opening a channel on an interface path.

#include <string>

#include "hid/hid_backend.h"
#include "hid/hid_channel.h"

namespace tavlin::hid {

// Opens `channel` on the collection an interface path names. The path's node must still be there and carry
// the path's vendor, product and interface (a node name reused by another device is refused); the
// collection comes from the node's report descriptor. False, with the channel closed, when any of it fails.
bool OpenInterface(HidBackend& backend, const std::string& path, bool write, HidChannel& channel);

}  // namespace tavlin::hid
