/*
 * Lists a backend's HID nodes, matches each collection against the known-device table, and folds
 * the matches into one FoundLink per product and connection kind, storing the command or event
 * interface path. The result is sorted by product, then link. Connecting enumerates again to find
 * the node behind the command path and parses its report descriptor to get the collection. It then
 * opens the node and connects over the cable or receiver channel.
 */
#include "product_finder.h"

#include <algorithm>
#include <array>

#include "hid/device_identity.h"
#include "hid/interface_path.h"
#include "hid/known_device_table.h"
#include "hid/node_identity.h"

namespace tavlin::ctl {

namespace {

struct ProductRow {
  ProductKind product;
  const char* name;
};

constexpr std::array<ProductRow, 4> kProducts = {{
    {ProductKind::Keyboard, "keyboard"},
    {ProductKind::Mouse, "mouse"},
    {ProductKind::Pad, "pad"},
    {ProductKind::Headset, "headset"},
}};

struct TypeRow {
  hid::DeviceType type;
  ProductKind product;
  LinkKind link;
};

constexpr std::array<TypeRow, 6> kTypes = {{
    {hid::DeviceType::Keyboard, ProductKind::Keyboard, LinkKind::Cable},
    {hid::DeviceType::ReceiverKeyboard, ProductKind::Keyboard, LinkKind::Receiver},
    {hid::DeviceType::Mouse, ProductKind::Mouse, LinkKind::Cable},
    {hid::DeviceType::ReceiverMouse, ProductKind::Mouse, LinkKind::Receiver},
    {hid::DeviceType::MousePad, ProductKind::Pad, LinkKind::Cable},
    {hid::DeviceType::Headset, ProductKind::Headset, LinkKind::Cable},
}};

// Linear search over kTypes by raw device type. Types with no row return nullptr, and FindProducts
// skips those interfaces.
const TypeRow* TypeOf(uint16_t deviceType) {
  for (const TypeRow& row : kTypes)
    if (static_cast<uint16_t>(row.type) == deviceType) return &row;
  return nullptr;
}

// Returns the existing entry for this product and link, or appends one with empty paths. The
// reference points into the vector, so it is valid only until the next push_back.
FoundLink& LinkFor(std::vector<FoundLink>& links, const TypeRow& type) {
  for (FoundLink& link : links)
    if (link.product == type.product && link.link == type.link) return link;
  links.push_back({type.product, type.link, static_cast<uint16_t>(type.type), {}, {}});
  return links.back();
}

}  // namespace

std::optional<ProductKind> ProductFromName(const std::string& name) {
  for (const ProductRow& row : kProducts)
    if (name == row.name) return row.product;
  return std::nullopt;
}

// Indexes by the enum's value, so kProducts must stay in ProductKind order: Keyboard is 0 and
// Headset is 3.
const char* ProductName(ProductKind product) { return kProducts[static_cast<size_t>(product)].name; }

// Any value other than Cable is named "receiver".
const char* LinkName(LinkKind link) { return link == LinkKind::Cable ? "cable" : "receiver"; }

std::vector<FoundLink> FindProducts(hid::HidBackend& backend) {
  std::vector<FoundLink> links;
  for (const hid::HidNode& node : backend.Enumerate()) {
    for (const hid::DeviceIdentity& identity : hid::IdentifyCollections(node)) {
      const auto row = hid::FindKnownRow(identity);
      if (!row) continue;
      const hid::KnownDeviceRow& known = hid::KnownDeviceTable[*row];
      const TypeRow* type = TypeOf(known.deviceType);
      if (!type) continue;
      // When several collections share a role for the same link, the one enumerated last
      // overwrites the path.
      FoundLink& link = LinkFor(links, *type);
      (known.role == static_cast<uint16_t>(hid::InterfaceRole::Command) ? link.commandPath : link.eventPath) =
          identity.devicePath;
    }
  }
  // Pairs compare the product first, then the link. Cable is declared before Receiver, so a
  // keyboard on cable sorts before a keyboard on receiver, which sorts before any mouse.
  std::sort(links.begin(), links.end(), [](const FoundLink& a, const FoundLink& b) {
    return std::pair(a.product, a.link) < std::pair(b.product, b.link);
  });
  return links;
}

bool ConnectProductInto(hid::HidBackend& backend, const FoundLink& link, hid::DeviceConnection& connection) {
  // With only an event interface found, there is nothing to open.
  if (link.commandPath.empty()) return false;
  const std::string node(hid::NodeOfPath(link.commandPath));
  std::optional<hid::TopLevelCollection> collection;
  // When several present nodes match, the last one whose descriptor parses decides the collection.
  for (const hid::HidNode& present : backend.Enumerate()) {
    if (present.node != node) continue;
    if (const auto descriptor = hid::ParseReportDescriptor(present.reportDescriptor))
      collection = hid::CollectionForPath(*descriptor, hid::ParseCollectionNumber(link.commandPath));
  }
  // Fails if the node is gone, its descriptor did not parse, or no collection matched the path.
  if (!collection) return false;
  const auto channel = link.link == LinkKind::Receiver ? hid::CommandLink::Receiver : hid::CommandLink::Cable;
  if (!connection.Connect(channel, backend.Open(node, true), *collection, link.commandPath)) return false;
  // Only keyboards and mice get a connection kind. A receiver gets kReceiverKind and a cable gets
  // 1.
  if (link.product == ProductKind::Keyboard || link.product == ProductKind::Mouse)
    connection.SetConnectionKind(link.link == LinkKind::Receiver ? hid::DeviceConnection::kReceiverKind : 1);
  return true;
}

std::unique_ptr<hid::DeviceConnection> ConnectProduct(hid::HidBackend& backend, const FoundLink& link) {
  auto connection = std::make_unique<hid::DeviceConnection>();
  // On failure the fresh connection is destroyed with the unique_ptr, and the caller gets null.
  if (!ConnectProductInto(backend, link, *connection)) return nullptr;
  return connection;
}

}  // namespace tavlin::ctl
