/*
 * Hosts the simulated products behind a HID backend. Core owns one SimDevice per product, the
 * plugged nodes per product and connection, a name index for Enumerate and Open, and a queue of
 * hotplug events announced through an eventfd. Plug builds a node for each layout the layout
 * source gives and queues an Added event, while Unplug marks the nodes gone and queues Removed
 * events. Nodes hold only a weak pointer to Core, so an unplug they request does nothing once the
 * backend is gone. One mutex guards the plug tables, the name index and the event queue.
 */
#include "sim/sim_backend.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

#include "sim/event_report.h"
#include "sim/sim_node.h"

namespace tavlin::sim {

// weak_from_this needs Core to be owned by a shared_ptr, which the SimBackend constructor
// provides.
struct SimBackend::Core : std::enable_shared_from_this<SimBackend::Core> {
  NodeLayoutSource layouts;
  std::array<std::shared_ptr<SimDevice>, kProductCount> devices;
  int hotplugFd = -1;
  std::shared_ptr<ReportCensus> census = std::make_shared<ReportCensus>();

  mutable std::mutex mutex;
  // Indexed by product, then by connection; an empty vector means that connection is unplugged.
  std::array<std::array<std::vector<std::shared_ptr<SimNode>>, 2>, kProductCount> plugged;
  std::map<std::string, std::shared_ptr<SimNode>> nodesByName;
  std::vector<hid::HotplugEvent> pendingEvents;
  // Only ever grows, so node names are not reused after an unplug.
  unsigned nextNode = 0;

  // Callers hold mutex. Each event adds one to the eventfd counter so a poller wakes; the write
  // result is ignored, and the event stays queued for TakeHotplugEvents either way.
  void Signal(hid::HotplugEvent event) {
    pendingEvents.push_back(std::move(event));
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(hotplugFd, &one, sizeof one);
  }

  // Refuses a connection the product has no identity for, or one already plugged; the identity is
  // looked up before the lock is taken.
  bool Plug(Product product, Connection connection) {
    const auto identity = IdentityOf(product, connection);
    std::lock_guard lock(mutex);
    auto& nodes = plugged[Index(product)][Index(connection)];
    if (!identity || !nodes.empty()) return false;
    std::weak_ptr<Core> weak = weak_from_this();
    for (const NodeLayout& layout : layouts(product, connection)) {
      hid::HidNode info{"/sim/hidraw" + std::to_string(nextNode++), identity->vendorId, identity->productId,
                        layout.interfaceNumber, layout.reportDescriptor};
      // Captures only a weak pointer, so a node that outlives Core neither keeps it alive nor
      // calls into it.
      auto unplug = [weak, product, connection] {
        if (auto core = weak.lock()) core->Unplug(product, connection);
      };
      auto node = std::make_shared<SimNode>(info, hid::ParseReportDescriptor(info.reportDescriptor),
                                            connection, devices[Index(product)], std::move(unplug));
      nodes.push_back(node);
      nodesByName[info.node] = node;
      Signal({hid::HotplugEvent::Kind::Added, info});
    }
    // False when the layout source gives no layouts; nothing is plugged then and the connection
    // stays free.
    return !nodes.empty();
  }

  bool Unplug(Product product, Connection connection) {
    std::lock_guard lock(mutex);
    auto& nodes = plugged[Index(product)][Index(connection)];
    if (nodes.empty()) return false;
    for (const auto& node : nodes) {
      node->MarkGone();
      nodesByName.erase(node->info().node);
      // The Removed event carries just the node name; the other HidNode fields stay default.
      hid::HotplugEvent removed{hid::HotplugEvent::Kind::Removed, {}};
      removed.node.node = node->info().node;
      Signal(std::move(removed));
    }
    nodes.clear();
    return true;
  }
};

SimBackend::SimBackend(const Scenario& scenario, NodeLayoutSource layouts) : core_(std::make_shared<Core>()) {
  core_->layouts = std::move(layouts);
  // Non-blocking so the read in TakeHotplugEvents returns at once when nothing is pending; a
  // failed eventfd leaves -1, which the destructor skips.
  core_->hotplugFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  for (Product product : kAllProducts) {
    const ProductScenario* entry = scenario.Find(product);
    // Every product gets a device, even one absent from the scenario, so Device always has one to
    // return and a later Plug can attach it; only listed products take the scenario's online state
    // and latencies.
    const FirmwareConfig config = entry ? entry->firmware : DefaultFirmwareConfig(product);
    auto device = std::make_shared<SimDevice>(product, config);
    device->SetCensus(core_->census);
    if (entry) {
      device->SetOnline(entry->online);
      device->SetLatency(Connection::Cable, entry->cableLatency);
      device->SetLatency(Connection::Receiver, entry->receiverLatency);
    }
    core_->devices[Index(product)] = std::move(device);
  }
  // Plugged only after every device exists, since each node takes its device from the devices
  // table.
  for (const ProductScenario& entry : scenario.products) {
    if (entry.cable) core_->Plug(entry.product, Connection::Cable);
    if (entry.receiver) core_->Plug(entry.product, Connection::Receiver);
  }
}

SimBackend::~SimBackend() {
  // Ports still held elsewhere see their nodes vanish instead of talking to a backend that is gone.
  for (Product product : kAllProducts)
    for (Connection connection : {Connection::Cable, Connection::Receiver})
      core_->Unplug(product, connection);
  if (core_->hotplugFd >= 0) ::close(core_->hotplugFd);
}

std::vector<hid::HidNode> SimBackend::Enumerate() {
  std::lock_guard lock(core_->mutex);
  std::vector<hid::HidNode> nodes;
  // Nodes come out in name order, as the map keeps them.
  for (const auto& [name, node] : core_->nodesByName) nodes.push_back(node->info());
  return nodes;
}

std::unique_ptr<hid::HidPort> SimBackend::Open(const std::string& name, bool write) {
  std::shared_ptr<SimNode> node;
  {
    std::lock_guard lock(core_->mutex);
    const auto it = core_->nodesByName.find(name);
    if (it == core_->nodesByName.end()) return nullptr;
    node = it->second;
  }
  // Attach runs outside the backend lock; when it gives no queue, no port is opened.
  auto queue = node->Attach();
  if (!queue) return nullptr;
  return std::make_unique<SimPort>(std::move(node), std::move(queue), write);
}

int SimBackend::HotplugFd() const { return core_->hotplugFd; }

std::vector<hid::HotplugEvent> SimBackend::TakeHotplugEvents() {
  std::lock_guard lock(core_->mutex);
  uint64_t count = 0;
  // The counter is drained under the same lock that hands over the queue, and Signal runs under
  // that lock too, so an event raised meanwhile either joins this batch or re-arms the descriptor.
  [[maybe_unused]] const ssize_t drained = ::read(core_->hotplugFd, &count, sizeof count);
  return std::exchange(core_->pendingEvents, {});
}

SimDevice& SimBackend::Device(Product product) { return *core_->devices[Index(product)]; }

bool SimBackend::Plug(Product product, Connection connection) { return core_->Plug(product, connection); }

bool SimBackend::Unplug(Product product, Connection connection) { return core_->Unplug(product, connection); }

bool SimBackend::IsPlugged(Product product, Connection connection) const {
  std::lock_guard lock(core_->mutex);
  return !core_->plugged[Index(product)][Index(connection)].empty();
}

std::vector<std::string> SimBackend::NodeNames(Product product, Connection connection) const {
  std::lock_guard lock(core_->mutex);
  std::vector<std::string> names;
  for (const auto& node : core_->plugged[Index(product)][Index(connection)])
    names.push_back(node->info().node);
  return names;
}

bool SimBackend::RaiseEvent(Product product, uint16_t code, std::optional<Connection> via) {
  std::vector<std::shared_ptr<SimNode>> nodes;
  {
    std::lock_guard lock(core_->mutex);
    const auto& byConnection = core_->plugged[Index(product)];
    // Without a chosen connection the cable is used when plugged, otherwise the receiver.
    if (!via) via = byConnection[Index(Connection::Cable)].empty() ? Connection::Receiver : Connection::Cable;
    // Copied so the broadcast runs outside the lock.
    nodes = byConnection[Index(*via)];
  }
  SimDevice& device = Device(product);
  // Checked only for the receiver, so a cable event still goes out while the product is offline.
  if (*via == Connection::Receiver && !device.Online()) return false;  // out of reach: nothing gets through
  for (const auto& node : nodes) {
    // The first node whose descriptor has a collection for code and can encode the report sends
    // it, and only then does the device apply the event; an event no node can carry leaves the
    // device untouched and returns false.
    if (!node->descriptor()) continue;
    const hid::TopLevelCollection* collection = FindEventCollection(*node->descriptor(), code);
    if (!collection) continue;
    const auto report = EncodeEventReport(*collection, code);
    if (!report) continue;
    device.ApplyEvent(code);
    device.LogInputReport(*via, *report);
    // Stamped to arrive after the chosen connection's latency.
    node->Broadcast(*report, SimClock::now() + device.Latency(*via));
    return true;
  }
  return false;
}

}  // namespace tavlin::sim
