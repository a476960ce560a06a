/*
 * Wraps libudev for hidraw devices: Enumerate scans sysfs once, TakeHotplugEvents drains the
 * netlink monitor, and both turn each udev device into a HidNode through HidNodeFromUdev. The udev
 * context and monitor are made in the constructor, and the methods that use them share one mutex.
 * A caller waits on HotplugFd, then calls TakeHotplugEvents; TakeHotplugLoss says whether events
 * were dropped since it was last asked, and clears that.
 */
#include "hid/udev_backend.h"

#include <libudev.h>
#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace tavlin::hid {

namespace {

constexpr const char* kSubsystem = "hidraw";
constexpr size_t kMaxDescriptor = 4096;  // the kernel's HID_MAX_DESCRIPTOR_SIZE

// Unreferences the device when it goes out of scope, which also covers the continue paths in the
// loops below.
struct DeviceRef {
  udev_device* device;
  ~DeviceRef() {
    if (device) udev_device_unref(device);
  }
};

// "0003:0000320F:0000505C" -> vendor 0x320F, product 0x505C.
bool ParseHidId(const char* text, uint16_t& vendor, uint16_t& product) {
  unsigned bus = 0, v = 0, p = 0;
  // The bus field must parse but is thrown away; a vendor or product above 0xFFFF is rejected
  // rather than truncated.
  if (!text || std::sscanf(text, "%x:%x:%x", &bus, &v, &p) != 3 || v > 0xFFFF || p > 0xFFFF) return false;
  vendor = static_cast<uint16_t>(v);
  product = static_cast<uint16_t>(p);
  return true;
}

uint16_t InterfaceNumberOf(udev_device* hidraw) {
  // The parent is borrowed from the child device and is not unreferenced.
  udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_interface");
  const char* text = usbInterface ? udev_device_get_sysattr_value(usbInterface, "bInterfaceNumber") : nullptr;
  if (!text) return 0;
  char* end = nullptr;
  // sysfs writes bInterfaceNumber in hex ("0a" is interface 10). Unparsable text or a value above
  // 0xFF also gives 0, the same as interface 0.
  const unsigned long value = std::strtoul(text, &end, 16);
  return end != text && value <= 0xFF ? static_cast<uint16_t>(value) : 0;
}

// Read as a file: sysfs gives the descriptor as raw bytes, which may contain zeros.
std::vector<uint8_t> ReportDescriptorOf(udev_device* hid) {
  const char* syspath = udev_device_get_syspath(hid);
  if (!syspath) return {};
  std::ifstream file(std::string(syspath) + "/report_descriptor", std::ios::binary);
  std::vector<uint8_t> bytes;
  char c = 0;
  while (bytes.size() <= kMaxDescriptor && file.get(c)) bytes.push_back(static_cast<uint8_t>(c));
  if (bytes.size() > kMaxDescriptor) return {};
  return bytes;
}

HotplugEvent::Kind KindOf(std::string_view action, bool& relevant) {
  // "change" is reported as Added; any other action, including a missing one, is ignored.
  relevant = action == "add" || action == "change" || action == "remove";
  return action == "remove" ? HotplugEvent::Kind::Removed : HotplugEvent::Kind::Added;
}

}  // namespace

std::optional<HidNode> HidNodeFromUdev(udev_device* hidraw) {
  const char* devnode = udev_device_get_devnode(hidraw);
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
  if (!devnode || !hid) return std::nullopt;
  HidNode node;
  node.node = devnode;
  if (!ParseHidId(udev_device_get_property_value(hid, "HID_ID"), node.vendorId, node.productId))
    return std::nullopt;
  node.interfaceNumber = InterfaceNumberOf(hidraw);
  // An unreadable descriptor leaves the field empty, but the node is still returned.
  node.reportDescriptor = ReportDescriptorOf(hid);
  return node;
}

UdevBackend::UdevBackend(HidrawSystem& system) : system_(system), udev_(udev_new()) {
  if (!udev_) return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  // When the filter or enabling fails, the monitor is dropped, and Valid() then reports false.
  if (monitor_ && (udev_monitor_filter_add_match_subsystem_devtype(monitor_, kSubsystem, nullptr) < 0 ||
                   udev_monitor_enable_receiving(monitor_) < 0)) {
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }
}

UdevBackend::~UdevBackend() {
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

std::vector<HidNode> UdevBackend::Enumerate() {
  std::vector<HidNode> nodes;
  // Held for the whole scan, since libudev objects are shared with the hotplug path.
  std::lock_guard lock(mutex_);
  if (!udev_) return nodes;
  udev_enumerate* enumerate = udev_enumerate_new(udev_);
  if (!enumerate) return nodes;
  if (udev_enumerate_add_match_subsystem(enumerate, kSubsystem) >= 0 &&
      udev_enumerate_scan_devices(enumerate) >= 0) {
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
      DeviceRef device{udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry))};
      if (!device.device) continue;
      if (auto node = HidNodeFromUdev(device.device)) nodes.push_back(std::move(*node));
    }
  }
  udev_enumerate_unref(enumerate);
  return nodes;
}

std::unique_ptr<HidPort> UdevBackend::Open(const std::string& node, bool write) {
  // No lock is needed here because opening the node does not use the udev objects.
  return HidrawPort::OpenNode(system_, node, write);
}

int UdevBackend::HotplugFd() const { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

std::vector<HotplugEvent> UdevBackend::TakeHotplugEvents() {
  std::vector<HotplugEvent> events;
  std::lock_guard lock(mutex_);
  if (!monitor_) return events;
  // A pending socket error (an overrun) keeps poll() reporting POLLERR until it is read, which clears it.
  int error = 0;
  socklen_t length = sizeof error;
  // Reading SO_ERROR also clears it, so each overrun is counted once here.
  if (::getsockopt(udev_monitor_get_fd(monitor_), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
    lost_ = true;
  // The monitor's socket is non-blocking: this drains what waits and returns.
  for (;;) {
    // Cleared first so a stale ENOBUFS from an earlier call is not mistaken for a loss; an empty
    // socket ends the loop without setting it.
    errno = 0;
    udev_device* received = udev_monitor_receive_device(monitor_);
    if (!received) {
      if (errno == ENOBUFS) lost_ = true;
      break;
    }
    DeviceRef device{received};
    const char* action = udev_device_get_action(device.device);
    bool relevant = false;
    const auto kind = KindOf(action ? action : "", relevant);
    if (!relevant) continue;
    // A removal keeps only the device node path; every other HidNode field stays default.
    if (kind == HotplugEvent::Kind::Removed) {
      const char* devnode = udev_device_get_devnode(device.device);
      if (!devnode) continue;
      HotplugEvent event{kind, {}};
      event.node.node = devnode;
      events.push_back(std::move(event));
    } else if (auto node = HidNodeFromUdev(device.device)) {
      events.push_back({kind, std::move(*node)});
    }
  }
  return events;
}

bool UdevBackend::TakeHotplugLoss() {
  std::lock_guard lock(mutex_);
  return std::exchange(lost_, false);
}

}  // namespace tavlin::hid
