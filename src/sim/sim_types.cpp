/*
 * Maps each product to its scenario name and to the USB vendor and product IDs it presents over
 * its cable and, for the keyboard and the mouse, over a receiver. One table indexed by the enum
 * value serves every lookup, so its rows must stay in Product order.
 */
#include "sim/sim_types.h"

namespace tavlin::sim {

namespace {

struct ProductRow {
  Product product;
  std::string_view name;
  UsbIdentity cable;
  std::optional<UsbIdentity> receiver;
};

constexpr std::array<ProductRow, kProductCount> kProducts = {{
    {Product::Keyboard, "keyboard", {0x320F, 0x505C}, UsbIdentity{0x320F, 0x5001}},
    {Product::Mouse, "mouse", {0x320F, 0x221C}, UsbIdentity{0x320F, 0x221D}},
    {Product::MousePad, "pad", {0x320F, 0x1004}, std::nullopt},
    {Product::Headset, "headset", {0x0C76, 0x1630}, std::nullopt},
}};

}  // namespace

// Indexing by the enum value relies on the rows being in Product order.
std::string_view ProductName(Product product) { return kProducts[Index(product)].name; }

// A linear, case-sensitive exact match; unknown names give nullopt.
std::optional<Product> ProductFromName(std::string_view name) {
  for (const ProductRow& row : kProducts)
    if (row.name == name) return row.product;
  return std::nullopt;
}

std::string_view ConnectionName(Connection connection) {
  // Any value other than Cable reads as "receiver".
  return connection == Connection::Cable ? "cable" : "receiver";
}

std::optional<Connection> ConnectionFromName(std::string_view name) {
  if (name == "cable") return Connection::Cable;
  if (name == "receiver") return Connection::Receiver;
  return std::nullopt;
}

std::optional<UsbIdentity> IdentityOf(Product product, Connection connection) {
  const ProductRow& row = kProducts[Index(product)];
  if (connection == Connection::Cable) return row.cable;
  return row.receiver;
}

bool HasReceiver(Product product) { return kProducts[Index(product)].receiver.has_value(); }

}  // namespace tavlin::sim
