/*
 * Maps a hidraw node to one DeviceIdentity per top-level collection, and maps a path's collection
 * number back to a collection. PathCollectionNumber and CollectionForPath are inverses, so a path
 * built by IdentifyCollections names the same collection again as long as the node's descriptor is
 * unchanged.
 */
#include "hid/node_identity.h"

#include "hid/interface_path.h"

namespace tavlin::hid {

uint16_t PathCollectionNumber(const ReportDescriptor& descriptor, const TopLevelCollection& collection) {
  // Example: the keyboard's four-collection descriptor keeps the numbers 1 to 4, while the
  // headset's single collection gets 0.
  return descriptor.collections.size() > 1 ? collection.number : 0;
}

std::vector<DeviceIdentity> IdentifyCollections(const HidNode& node) {
  std::vector<DeviceIdentity> identities;
  const auto descriptor = ParseReportDescriptor(node.reportDescriptor);
  // A descriptor that fails to parse yields no identities, so the node contributes nothing to the
  // survey.
  if (!descriptor) return identities;
  for (const TopLevelCollection& collection : descriptor->collections) {
    DeviceIdentity identity;
    identity.vendorId = node.vendorId;
    identity.productId = node.productId;
    identity.interfaceNumber = node.interfaceNumber;
    identity.collectionNumber = PathCollectionNumber(*descriptor, collection);
    identity.usagePage = collection.usagePage;
    identity.usage = collection.usage;
    identity.devicePath = MakeInterfacePath(node.node, node.vendorId, node.productId, node.interfaceNumber,
                                            identity.collectionNumber);
    identities.push_back(std::move(identity));
  }
  return identities;
}

std::optional<TopLevelCollection> CollectionForPath(const ReportDescriptor& descriptor,
                                                    uint16_t collectionNumber) {
  if (collectionNumber == 0) {
    if (descriptor.collections.size() == 1) return descriptor.collections.front();
    return std::nullopt;
  }
  // A nonzero number never names the only collection of a one-collection descriptor, matching what
  // PathCollectionNumber writes.
  if (descriptor.collections.size() < 2) return std::nullopt;
  for (const TopLevelCollection& collection : descriptor.collections)
    if (collection.number == collectionNumber) return collection;
  return std::nullopt;
}

}  // namespace tavlin::hid
