#pragma once

// Finds our products on a HID backend, real or simulated: their supported interfaces, folded by product
// and connection, and opens a product's command connection.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hid/device_connection.h"
#include "hid/hid_backend.h"

namespace tavlin::ctl {

enum class ProductKind { Keyboard, Mouse, Pad, Headset };
enum class LinkKind { Cable, Receiver };

std::optional<ProductKind> ProductFromName(const std::string& name);  // keyboard, mouse, pad, headset
const char* ProductName(ProductKind product);
const char* LinkName(LinkKind link);  // "cable", "receiver"

// One connection of a product as the known-device table sees it: its command interface and, where it has
// one, its event interface.
struct FoundLink {
  ProductKind product = ProductKind::Keyboard;
  LinkKind link = LinkKind::Cable;
  uint16_t deviceType = 0;
  std::string commandPath;  // empty when only the event interface was found
  std::string eventPath;
};

// Every supported connection present, products in table order, the cable before the receiver.
std::vector<FoundLink> FindProducts(hid::HidBackend& backend);

// Opens the product's command connection (the cable when both are present) and sets its connection kind.
// nullopt when the product has no command interface present.
std::unique_ptr<hid::DeviceConnection> ConnectProduct(hid::HidBackend& backend, const FoundLink& link);
// The same into a connection the caller owns (a driver's). False, the connection untouched, as above.
bool ConnectProductInto(hid::HidBackend& backend, const FoundLink& link, hid::DeviceConnection& connection);

}  // namespace tavlin::ctl
