// The lighting-control server as the program runs it: over the device manager's listed products, from
// when the device list starts until it is released, telling clients whenever the list changes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/device_manager.h"
#include "sdk_server/product_host.h"
#include "sdk_server/sdk_server.h"

namespace tavlin::sdk {

class ServerRunner {
 public:
  // `post` runs a task on the UI thread; the manager outlives the runner. `profilesChanged` runs after a
  // client changed profiles.
  ServerRunner(devices::DeviceManager& manager, devices::PostFunction post,
               std::function<void()> profilesChanged);
  ~ServerRunner();
  ServerRunner(const ServerRunner&) = delete;
  ServerRunner& operator=(const ServerRunner&) = delete;

  // Listens as `options` say (stopping first when it already listens). False, with the reason in
  // error(), when it cannot.
  bool Start(const ServerOptions& options);
  void Stop();
  bool Running() const { return server_ && server_->Running(); }
  const std::string& error() const { return error_; }
  uint16_t Port() const { return server_ ? server_->Port() : 0; }

 private:
  devices::DeviceManager& manager_;
  ProductHost host_;
  std::unique_ptr<Server> server_;
  std::string error_;
};

}  // namespace tavlin::sdk
