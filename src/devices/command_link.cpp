/*
 * Finds the enumerated node the path names, checks that it still carries the vendor, product and
 * interface the path encodes, then connects through the report collection the path selects.
 */
#include "devices/command_link.h"

#include "hid/interface_path.h"
#include "hid/node_identity.h"

namespace tavlin::devices {

bool OpenCommandLink(hid::HidBackend& backend, const std::string& path, hid::CommandLink link,
                     hid::DeviceConnection& connection) {
  const std::string_view nodeName = hid::NodeOfPath(path);
  for (const hid::HidNode& node : backend.Enumerate()) {
    // Only the first node with this name is checked; any mismatch after it ends the search.
    if (node.node != nodeName) continue;
    if (node.vendorId != hid::ParseVendorId(path) || node.productId != hid::ParseProductId(path) ||
        node.interfaceNumber != hid::ParseInterfaceNumber(path))
      break;
    const auto descriptor = hid::ParseReportDescriptor(node.reportDescriptor);
    if (!descriptor) break;
    auto collection = hid::CollectionForPath(*descriptor, hid::ParseCollectionNumber(path));
    if (!collection) break;
    return connection.Connect(link, backend.Open(node.node, true), std::move(*collection), path);
  }
  // Connect with no port: the connection ends up disconnected, after any transaction in flight.
  return connection.Connect(link, nullptr, {}, path);
}

}  // namespace tavlin::devices
