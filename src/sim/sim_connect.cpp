/*
 * Opens a simulated product's command or event collection without running discovery. Both entry
 * points locate the node of the plugged connection's first interface, parse its report descriptor,
 * and pick one top-level collection from it. For commands that is the one using the command report
 * ID with 64-byte output reports; for events it is a Consumer Control collection that is not the
 * command one. The chosen collection's interface path is built from the node's identity and
 * collection number.
 */
#include "sim/sim_connect.h"

#include "hid/interface_path.h"
#include "hid/node_identity.h"
#include "hid/product_descriptors.h"

namespace tavlin::sim {

namespace {

constexpr uint16_t kConsumerPage = 0x0C;
constexpr uint16_t kConsumerControl = 0x01;
constexpr size_t kCommandReportLength = 64;

struct Located {
  hid::HidNode node;
  hid::ReportDescriptor descriptor;
};

// NodeNames is empty for an unplugged connection, so every node is skipped and nullopt results.
// Only the first interface's node is searched, and a descriptor that fails to parse also gives
// nullopt.
std::optional<Located> Locate(SimBackend& backend, Product product, Connection via) {
  const auto names = backend.NodeNames(product, via);
  for (const hid::HidNode& node : backend.Enumerate()) {
    if (names.empty() || node.node != names.front()) continue;
    auto descriptor = hid::ParseReportDescriptor(node.reportDescriptor);
    if (!descriptor) return std::nullopt;
    return Located{node, *descriptor};
  }
  return std::nullopt;
}

// Both tests must hold. OpenEvents uses this to exclude the command collection when it shares the
// Consumer Control usage.
bool IsCommandCollection(const hid::TopLevelCollection& collection) {
  return collection.UsesReportId(hid::kCommandReportId) &&
         collection.outputReportLength == kCommandReportLength;
}

std::string PathOf(const Located& located, const hid::TopLevelCollection& collection) {
  return hid::MakeInterfacePath(located.node.node, located.node.vendorId, located.node.productId,
                                located.node.interfaceNumber,
                                hid::PathCollectionNumber(located.descriptor, collection));
}

}  // namespace

bool ConnectCommands(SimBackend& backend, Product product, Connection via,
                     hid::DeviceConnection& connection) {
  const auto located = Locate(backend, product, via);
  if (!located) return false;
  for (const hid::TopLevelCollection& collection : located->descriptor.collections) {
    if (!IsCommandCollection(collection)) continue;
    const auto link = via == Connection::Receiver ? hid::CommandLink::Receiver : hid::CommandLink::Cable;
    if (!connection.Connect(link, backend.Open(located->node.node, true), collection,
                            PathOf(*located, collection)))
      return false;
    // Only the keyboard and the mouse get a kind here: kReceiverKind over the receiver, 1 over the
    // cable. The other products keep whatever kind `connection` already had.
    if (product == Product::Keyboard || product == Product::Mouse)
      connection.SetConnectionKind(via == Connection::Receiver ? hid::DeviceConnection::kReceiverKind : 1);
    return true;
  }
  // The descriptor has no command collection.
  return false;
}

bool OpenEvents(SimBackend& backend, Product product, Connection via, hid::HidChannel& channel) {
  const auto located = Locate(backend, product, via);
  if (!located) return false;
  for (const hid::TopLevelCollection& collection : located->descriptor.collections) {
    if (collection.usagePage != kConsumerPage || collection.usage != kConsumerControl ||
        IsCommandCollection(collection))
      continue;
    // The event port is opened writable like the command port.
    auto port = backend.Open(located->node.node, true);
    if (!port) return false;
    channel.Open(std::move(port), collection, PathOf(*located, collection));
    return true;
  }
  return false;
}

}  // namespace tavlin::sim
