#pragma once

// Which simulated products are plugged, how, and what they are built with. Read from a JSON file:
//
//   { "latencyMs": 1,
//     "products": [
//       { "product": "mouse", "connections": ["receiver"], "online": true, "battery": 80, "chargeState": 1,
//         "keyPositions": 16, "macroCapacity": 16, "sensorCode": 13093, "dpiStep": 100, "highestStep": 124,
//         "lowestDpi": 200, "latencyMs": 1, "receiverLatencyMs": 2, "phoneType": 0 } ] }
//
// "connections" may also be a single string ("cable" or "receiver"); every other member is optional.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/firmware_config.h"
#include "sim/sim_types.h"

namespace tavlin::sim {

struct ProductScenario {
  Product product = Product::Keyboard;
  bool cable = false;
  bool receiver = false;
  bool online = true;
  FirmwareConfig firmware;
  std::chrono::milliseconds cableLatency{1};
  std::chrono::milliseconds receiverLatency{1};
};

struct Scenario {
  // At most one entry per product; a product without one is present in the simulator but unplugged.
  std::vector<ProductScenario> products;

  const ProductScenario* Find(Product product) const;
};

// Keyboard on its cable, mouse through its receiver (online, 80 %, charging), mouse pad, headset.
Scenario DefaultScenario();

// nullopt with a one-line reason in *error when the text is not a valid scenario.
std::optional<Scenario> ParseScenario(std::string_view json, std::string* error);
std::optional<Scenario> LoadScenario(const std::string& path, std::string* error);

}  // namespace tavlin::sim
