// What the lighting-control server's profile commands do to one product, on the UI thread. Our profiles
// belong to each product; a client's profile is every listed product's profile of that name. The file
// actions work on the product's profile list and the one profile switch; the window passes its own,
// which go through its profile strips so that they show the change.
#pragma once

#include <string>
#include <vector>

#include "devices/device_driver.h"
#include "devices/profile_switch.h"

namespace tavlin::sdk {

class ProfileActions {
 public:
  virtual ~ProfileActions() = default;
  virtual std::vector<std::string> Names(devices::UsbDeviceDriver& product) = 0;
  // The product switches to its profile called `name`; false when it has none.
  virtual bool Load(devices::UsbDeviceDriver& product, const std::string& name) = 0;
  // The product's settings now are kept as its profile `name` (made when it has none), which becomes
  // its active profile.
  virtual bool Save(devices::UsbDeviceDriver& product, const std::string& name) = 0;
  // The profile called `name` goes; when it was the active one, the product moves to its neighbour.
  virtual bool Delete(devices::UsbDeviceDriver& product, const std::string& name) = 0;
};

class FileProfileActions final : public ProfileActions {
 public:
  explicit FileProfileActions(std::function<devices::ScreenSize()> screen) : screen_(std::move(screen)) {}

  std::vector<std::string> Names(devices::UsbDeviceDriver& product) override;
  bool Load(devices::UsbDeviceDriver& product, const std::string& name) override;
  bool Save(devices::UsbDeviceDriver& product, const std::string& name) override;
  bool Delete(devices::UsbDeviceDriver& product, const std::string& name) override;

 private:
  std::function<devices::ScreenSize()> screen_;
};

}  // namespace tavlin::sdk
