/*
 * Resolves an interface path back to a live node and opens a channel on the collection the path
 * names.
 */
#include "hid/open_interface.h"

#include "hid/interface_path.h"
#include "hid/node_identity.h"

namespace tavlin::hid {

bool OpenInterface(HidBackend& backend, const std::string& path, bool write, HidChannel& channel) {
  // Closing first means every false return below leaves the channel closed.
  channel.Close();
  const std::string_view nodeName = NodeOfPath(path);
  for (const HidNode& node : backend.Enumerate()) {
    if (node.node != nodeName) continue;
    if (node.vendorId != ParseVendorId(path) || node.productId != ParseProductId(path) ||
        node.interfaceNumber != ParseInterfaceNumber(path))
      return false;
    const auto descriptor = ParseReportDescriptor(node.reportDescriptor);
    if (!descriptor) return false;
    auto collection = CollectionForPath(*descriptor, ParseCollectionNumber(path));
    if (!collection) return false;
    auto port = backend.Open(node.node, write);
    if (!port) return false;
    channel.Open(std::move(port), std::move(*collection), path);
    return true;
  }
  return false;
}

}  // namespace tavlin::hid
