#include "hid/product_descriptors.h"
#include "sim/sim_backend.h"

namespace tavlin::sim {

namespace {

// The headset carries everything on interface 3; the others on interface 1 (collection 3 events,
// collection 4 commands), through their receivers alike.
constexpr uint16_t kHeadsetInterface = 3;
constexpr uint16_t kCommandInterface = 1;

}  // namespace

std::vector<NodeLayout> ProductNodeLayouts(Product product, Connection connection) {
  const auto identity = IdentityOf(product, connection);
  if (!identity) return {};
  const auto descriptor = hid::ProductReportDescriptor(identity->productId);
  if (descriptor.empty()) return {};
  const uint16_t interfaceNumber = product == Product::Headset ? kHeadsetInterface : kCommandInterface;
  return {NodeLayout{interfaceNumber, {descriptor.begin(), descriptor.end()}}};
}

}  // namespace tavlin::sim
