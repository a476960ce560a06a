#pragma once

// A survey of the HID interfaces present, for diagnostics: every node with its collections, the known-device
// row each collection matches, and whether this user may open the node.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "hid/device_identity.h"
#include "hid/hid_backend.h"

namespace tavlin::hid {

struct SurveyedCollection {
  DeviceIdentity identity;         // devicePath is the interface path; type and role set when known
  std::optional<size_t> knownRow;  // the known-device row it matches on all six keys
  bool knownInterface = false;     // a row has its vendor, product, interface and collection numbers
};

struct SurveyedNode {
  HidNode node;
  bool descriptorValid = false;
  bool accessible = false;  // opened for reading and writing
  int openError = 0;        // errno of the failed open
  std::vector<SurveyedCollection> collections;
  // A keyboard's or mouse's own input: its event nodes, and the first this user may not read (with the
  // errno), which recording and the reactive lighting then go without.
  std::vector<std::string> inputNodes;
  std::string refusedInput;
  int inputError = 0;

  bool Supported() const;  // some collection matches a known row
  bool HasKeys() const;    // a keyboard or a mouse
};

std::vector<SurveyedNode> SurveyInterfaces(HidBackend& backend);

// The udev rule line that lets the user at the seat open the hidraw nodes of one product.
std::string UdevRuleLine(uint16_t vendorId, uint16_t productId);
// The udev rule line that lets the user at the seat read the input event nodes of one product.
std::string InputRuleLine(uint16_t vendorId, uint16_t productId);
// The vendor:product pairs of the known-device table, once each, in table order.
std::vector<std::pair<uint16_t, uint16_t>> SupportedProducts();

}  // namespace tavlin::hid
