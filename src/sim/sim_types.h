#pragma once

// The simulated products, how they are reached, and the USB identities they present.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavlin::sim {

enum class Product : uint8_t { Keyboard, Mouse, MousePad, Headset };
enum class Connection : uint8_t { Cable, Receiver };

inline constexpr std::array<Product, 4> kAllProducts = {Product::Keyboard, Product::Mouse, Product::MousePad,
                                                        Product::Headset};
inline constexpr size_t kProductCount = kAllProducts.size();

inline constexpr size_t Index(Product product) { return static_cast<size_t>(product); }
inline constexpr size_t Index(Connection connection) { return static_cast<size_t>(connection); }

// "keyboard", "mouse", "pad", "headset": the names scenarios and tavlinctl use.
std::string_view ProductName(Product product);
std::optional<Product> ProductFromName(std::string_view name);
std::string_view ConnectionName(Connection connection);  // "cable", "receiver"
std::optional<Connection> ConnectionFromName(std::string_view name);

// The USB device a product shows when reached one way: its own cable, or its wireless receiver.
struct UsbIdentity {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
};

// nullopt for a receiver of a product that has none (the mouse pad, the headset).
std::optional<UsbIdentity> IdentityOf(Product product, Connection connection);
bool HasReceiver(Product product);

}  // namespace tavlin::sim
