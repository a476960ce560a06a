#pragma once

// From a HID node to the identities of its top-level collections. One hidraw node carries every
// collection of a USB interface, so each collection is an interface of its own with its own path.

#include <optional>
#include <vector>

#include "hid/device_identity.h"
#include "hid/hid_backend.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {

// The collection number a path carries: the collection's own number when the interface has several,
// 0 when it has only one.
uint16_t PathCollectionNumber(const ReportDescriptor& descriptor, const TopLevelCollection& collection);

// One identity per top-level collection, in descriptor order (type, role and the partner fields unset).
// Empty when the node's report descriptor cannot be parsed.
std::vector<DeviceIdentity> IdentifyCollections(const HidNode& node);

// The collection a path's collection number names: 0 names the only collection.
std::optional<TopLevelCollection> CollectionForPath(const ReportDescriptor& descriptor,
                                                    uint16_t collectionNumber);

}  // namespace tavlin::hid
