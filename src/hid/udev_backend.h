#pragma once

// The Linux HID backend: hidraw nodes found through libudev, identities read from sysfs, a udev monitor
// for plug and unplug, and the nodes opened as HidrawPorts.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "hid/hid_backend.h"
#include "hid/hidraw_port.h"

struct udev;
struct udev_device;
struct udev_monitor;

namespace tavlin::hid {

class UdevBackend final : public HidBackend {
 public:
  // The monitor is created here, so nothing plugged after construction is missed by a later Enumerate().
  explicit UdevBackend(HidrawSystem& system = KernelHidraw());
  ~UdevBackend() override;
  UdevBackend(const UdevBackend&) = delete;
  UdevBackend& operator=(const UdevBackend&) = delete;

  // False when libudev or its monitor could not be set up (then Enumerate finds nothing, HotplugFd is -1).
  bool Valid() const { return udev_ != nullptr && monitor_ != nullptr; }

  std::vector<HidNode> Enumerate() override;
  std::unique_ptr<HidPort> Open(const std::string& node, bool write) override;
  int HotplugFd() const override;
  std::vector<HotplugEvent> TakeHotplugEvents() override;
  bool TakeHotplugLoss() override;

 private:
  HidrawSystem& system_;
  // libudev objects are not thread-safe: discovery takes events while a device object enumerates to open.
  std::mutex mutex_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  bool lost_ = false;  // the monitor's socket reported an error (ENOBUFS: events were dropped)
};

// A hidraw udev device as a HidNode: vendor and product from the hid parent's HID_ID, the interface number
// from the USB interface's bInterfaceNumber (0 without one), the report descriptor from sysfs.
// nullopt when it has no device node or no hid parent.
std::optional<HidNode> HidNodeFromUdev(udev_device* hidraw);

}  // namespace tavlin::hid
