// The device list's lighting-control server: made once the manager exists, stopped before it goes.
#include "devices/ui/device_list_ui.h"
#include "profiles/ui/device_profile_ui.h"
#include "sdk_server/ui/sdk_server_runner.h"

namespace tavlin::devices {

bool DeviceListUi::SetSdkServer(std::optional<sdk::ServerOptions> options) {
  sdkOptions_ = std::move(options);
  if (!sdkOptions_) {
    sdk_.reset();
    return true;
  }
  if (!manager_ || released_) return true;  // Start listens
  if (!sdk_) {
    auto post = [this](std::function<void()> task) { Post(std::move(task)); };
    // A client's profile change shows in every page's profile list.
    auto profilesChanged = [this] {
      for (const Item& item : items_)
        if (item.page && item.page->ProfileStrip()) item.page->ProfileStrip()->Initialise();
    };
    sdk_ = std::make_unique<sdk::ServerRunner>(*manager_, post, profilesChanged);
  }
  return sdk_->Start(*sdkOptions_);
}

std::string DeviceListUi::SdkServerError() const { return sdk_ ? sdk_->error() : std::string(); }

uint16_t DeviceListUi::SdkServerPort() const { return sdk_ && sdk_->Running() ? sdk_->Port() : 0; }

}  // namespace tavlin::devices
