// The lighting-control server's view of our products: every listed product is a controller, and what
// clients ask reaches the products through the same driver calls as the window's.
//
// Threads: the server calls in on its own thread. Colours go straight into the product's light entries
// (one atomic word each, as the synchronisation writes them) and the product's light tick streams them;
// everything else (taking a product over and giving it back, modes, profiles) is posted to the UI
// thread, which owns the drivers. Refresh runs on the UI thread whenever the list changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/device_manager.h"
#include "devices/profile_switch.h"
#include "products/product_catalogue.h"
#include "sdk_server/profile_actions.h"
#include "sdk_server/server_host.h"

namespace tavlin::sdk {

struct ProductHostOptions {
  devices::PostFunction post;  // runs a task on the UI thread
  std::function<devices::ScreenSize()> screen = [] { return devices::ScreenSize{}; };
  std::shared_ptr<ProfileActions> profiles;  // FileProfileActions when none is given
  // UI thread: a client loaded, saved or deleted a profile (the window's profile lists read theirs again).
  std::function<void()> profilesChanged;
};

class ProductHost final : public ServerHost {
 public:
  ProductHost(devices::DeviceManager& manager, ProductHostOptions options);
  ~ProductHost() override;
  ProductHost(const ProductHost&) = delete;
  ProductHost& operator=(const ProductHost&) = delete;

  // UI thread: the listed products are read again. True when the controllers clients see changed (a
  // product came, left or moved between cable and receiver): they are to be told.
  bool Refresh();
  // UI thread: the profile names are read again (after the window changed a profile list).
  void RefreshProfiles();

  std::vector<Controller> Controllers() override;
  std::optional<std::vector<uint32_t>> ZoneLeds(std::size_t controller) override;
  void SetColours(const ClientInfo& client, std::size_t controller, std::size_t first,
                  std::span<const Colour> colours) override;
  void SetMode(const ClientInfo& client, std::size_t controller, std::size_t index, const Mode& mode,
               bool save) override;
  void TakeLights(const ClientInfo& client, std::size_t controller) override;
  void ReleaseLights(uint32_t clientId) override;
  std::vector<std::string> Profiles() override;
  void LoadProfile(const std::string& name) override;
  void SaveProfile(const std::string& name) override;
  void DeleteProfile(const std::string& name) override;

 private:
  struct Product {
    devices::UsbDeviceDriver* driver = nullptr;
    catalogue::DeviceFamily family = catalogue::DeviceFamily::Keyboard;
    Controller fixed;               // what does not change while it is listed
    std::vector<int> effectOfMode;  // for each mode, the product's light mode; -1 for Direct
  };
  struct Owner {
    uint32_t client = 0;
    std::string name;
  };

  Product Describe(devices::UsbDeviceDriver& driver, catalogue::DeviceFamily family) const;
  void FillLive(const Product& product, Controller& controller) const;
  // Under mutex_: the client drives the product from now on; true when it did not before.
  bool Own(devices::UsbDeviceDriver* driver, const ClientInfo& client);
  void Post(std::function<void(ProductHost&)> task);
  // UI thread.
  void ShowOwner(devices::UsbDeviceDriver* driver);
  void GiveBack(devices::UsbDeviceDriver* driver);
  void ApplyMode(devices::UsbDeviceDriver* driver, catalogue::DeviceFamily family, int effect,
                 const Mode& mode, bool save);
  void ForEachListed(const std::function<void(devices::UsbDeviceDriver&)>& action);
  void ProfilesChanged();

  devices::DeviceManager& manager_;
  ProductHostOptions options_;
  std::shared_ptr<ProductHost*> self_;

  mutable std::mutex mutex_;
  std::vector<Product> products_;
  std::map<devices::UsbDeviceDriver*, Owner> owners_;
  std::vector<std::string> profileNames_;
};

}  // namespace tavlin::sdk
