/*
 * Enumerates the backend's HID nodes in order of node path and records, for each node, its
 * collections matched against the known-device table. It also records whether the node opens
 * read-write, with the errno when it does not. For nodes with a key-bearing known collection, it
 * lists the input event nodes and the first one that cannot be opened. Collections must be filled
 * before SurveyInput runs, because HasKeys reads them. The rule-line helpers format udev rules for
 * one vendor and product, and SupportedProducts lists the table's distinct pairs.
 */
#include "hid/interface_survey.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "hid/known_device_table.h"
#include "hid/node_identity.h"
#include "input/input_nodes.h"
#include "products/product_catalogue.h"

namespace tavlin::hid {

bool SurveyedNode::Supported() const {
  return std::any_of(collections.begin(), collections.end(),
                     [](const SurveyedCollection& c) { return c.knownRow.has_value(); });
}

bool SurveyedNode::HasKeys() const {
  return std::any_of(collections.begin(), collections.end(), [](const SurveyedCollection& c) {
    // Both a table match and a device type with a key page are required.
    return c.knownRow && catalogue::HasKeyPage(c.identity.deviceType);
  });
}

namespace {

// The product's own input, where it has keys: its event nodes and the first this user may not read.
void SurveyInput(SurveyedNode& surveyed) {
  if (!surveyed.HasKeys()) return;
  surveyed.inputNodes = input::FindInputNodes(surveyed.node.node);
  for (const std::string& node : surveyed.inputNodes) {
    // Only the first refused node is recorded; nodes after it are not checked.
    if (const int error = input::InputNodeOpenError(node); error != 0) {
      surveyed.refusedInput = node;
      surveyed.inputError = error;
      return;
    }
  }
}

}  // namespace

std::vector<SurveyedNode> SurveyInterfaces(HidBackend& backend) {
  std::vector<SurveyedNode> survey;
  auto nodes = backend.Enumerate();
  std::sort(nodes.begin(), nodes.end(), [](const HidNode& a, const HidNode& b) { return a.node < b.node; });
  for (HidNode& node : nodes) {
    SurveyedNode surveyed;
    for (DeviceIdentity& identity : IdentifyCollections(node)) {
      SurveyedCollection collection;
      collection.knownInterface = IsKnownInterface(identity);
      collection.knownRow = FindKnownRow(identity);
      if (collection.knownRow) {
        // A table match replaces the identified device type and role with the table row's values.
        identity.deviceType = KnownDeviceTable[*collection.knownRow].deviceType;
        identity.role = KnownDeviceTable[*collection.knownRow].role;
      }
      collection.identity = std::move(identity);
      surveyed.collections.push_back(std::move(collection));
    }
    surveyed.descriptorValid = !surveyed.collections.empty();
    // errno is cleared so that an Open that fails without setting errno records 0 rather than an
    // earlier value.
    errno = 0;
    // The opened port is dropped at once; only whether it opened is kept.
    surveyed.accessible = backend.Open(node.node, true) != nullptr;
    surveyed.openError = surveyed.accessible ? 0 : errno;
    surveyed.node = std::move(node);
    // The descriptor bytes are no longer needed once the collections are identified, so survey
    // entries do not keep them.
    surveyed.node.reportDescriptor.clear();
    SurveyInput(surveyed);
    survey.push_back(std::move(surveyed));
  }
  return survey;
}

std::string UdevRuleLine(uint16_t vendorId, uint16_t productId) {
  // The 160-byte buffer holds the fixed text plus two 4-digit IDs, so snprintf does not truncate.
  char line[160];
  std::snprintf(
      line, sizeof line,
      "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", MODE=\"0660\", "
      "TAG+=\"uaccess\"",
      vendorId, productId);
  return line;
}

std::string InputRuleLine(uint16_t vendorId, uint16_t productId) {
  char line[160];
  std::snprintf(line, sizeof line,
                "SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", "
                "TAG+=\"uaccess\"",
                vendorId, productId);
  return line;
}

// Pairs keep the order of their first row, and a linear search drops repeats.
std::vector<std::pair<uint16_t, uint16_t>> SupportedProducts() {
  std::vector<std::pair<uint16_t, uint16_t>> products;
  for (const KnownDeviceRow& row : KnownDeviceTable) {
    const std::pair<uint16_t, uint16_t> product{row.vendorId, row.productId};
    if (std::find(products.begin(), products.end(), product) == products.end()) products.push_back(product);
  }
  return products;
}

}  // namespace tavlin::hid
