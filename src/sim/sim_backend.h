#pragma once

// The simulator as a HID backend: the products of a scenario as virtual hidraw nodes with their real
// identities and report descriptors, plug and unplug as hotplug events, and the handles tests use to
// drive and inspect the simulated devices.
//
// A test of a device flow:
//   SimBackend backend(scenario);  // plugged as the scenario says (DefaultScenario(): all four products)
//   hid::DeviceConnection connection;
//   ConnectCommands(backend, Product::Mouse, Connection::Receiver, connection);  // sim_connect.h
//   ... the operation under test ...
//   backend.Device(Product::Mouse).ReadMemory(Region::Config, 128, 66);  // what the mouse now keeps
// Or run discovery (hid/discovery.h) over the backend, as the program does with --simulate.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hid/hid_backend.h"
#include "sim/scenario.h"
#include "sim/sim_device.h"

namespace tavlin::sim {

// One USB interface a connection of a product presents.
struct NodeLayout {
  uint16_t interfaceNumber = 0;
  std::vector<uint8_t> reportDescriptor;
};

// The interfaces a product shows over one connection; the default serves our products' descriptors.
using NodeLayoutSource = std::function<std::vector<NodeLayout>(Product, Connection)>;
std::vector<NodeLayout> ProductNodeLayouts(Product product, Connection connection);

class SimNode;

class SimBackend final : public hid::HidBackend {
 public:
  explicit SimBackend(const Scenario& scenario = DefaultScenario(),
                      NodeLayoutSource layouts = ProductNodeLayouts);
  ~SimBackend() override;
  SimBackend(const SimBackend&) = delete;
  SimBackend& operator=(const SimBackend&) = delete;

  std::vector<hid::HidNode> Enumerate() override;
  std::unique_ptr<hid::HidPort> Open(const std::string& node, bool write) override;
  int HotplugFd() const override;
  std::vector<hid::HotplugEvent> TakeHotplugEvents() override;

  // Every product exists whether plugged or not; its memory survives unplugging.
  SimDevice& Device(Product product);
  // False when already in that state, or the product has no such connection.
  bool Plug(Product product, Connection connection);
  bool Unplug(Product product, Connection connection);
  bool IsPlugged(Product product, Connection connection) const;
  // The node names a plugged connection presents, in interface order.
  std::vector<std::string> NodeNames(Product product, Connection connection) const;

  // The product raises an event: its memory changes as the event says, then the event report goes to
  // every port open on its event interface (over `via`, or the first plugged connection, cable first).
  // False when the product is not reachable or its descriptor cannot carry the code.
  bool RaiseEvent(Product product, uint16_t code, std::optional<Connection> via = std::nullopt);

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace tavlin::sim
