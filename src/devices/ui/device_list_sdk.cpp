// The device list's lighting-control server: made once the manager exists, stopped before it goes.
#include "devices/ui/device_list_ui.h"
#include "sdk_server/ui/sdk_server_runner.h"

namespace tavlin::devices {

bool DeviceListUi::SetSdkServer(std::optional<sdk::ServerOptions> options) {
  sdkOptions_ = std::move(options);
  if (!sdkOptions_) {
    sdk_.reset();
    return true;
  }
  if (!manager_ || released_) return true;  // Start listens
  if (!sdk_) sdk_ = std::make_unique<sdk::ServerRunner>(*manager_, [this](std::function<void()> task) {
    Post(std::move(task));
  });
  return sdk_->Start(*sdkOptions_);
}

std::string DeviceListUi::SdkServerError() const { return sdk_ ? sdk_->error() : std::string(); }

uint16_t DeviceListUi::SdkServerPort() const { return sdk_ && sdk_->Running() ? sdk_->Port() : 0; }

}  // namespace tavlin::devices
