/*
 * Walks udev from a hidraw node up to its USB device and back down to that device's input
 * children, keeping those whose device node is an event node. Every udev object made here is held
 * by a UdevPtr, so each return path unreferences it, and the context lasts for a single call.
 */
#include "input/input_nodes.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <memory>
#include <string_view>

namespace tavlin::input {
namespace {

constexpr std::string_view kEventNodePrefix = "/dev/input/event";

// One deleter covers all three udev types through overloads.
struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

std::string SysName(const std::string& node) {
  // "/dev/hidraw3" gives "hidraw3"; a path without a slash is used whole.
  const std::size_t slash = node.rfind('/');
  return slash == std::string::npos ? node : node.substr(slash + 1);
}

std::vector<std::string> EventNodesUnder(udev* context, udev_device* usbDevice) {
  std::vector<std::string> nodes;
  UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context));
  if (!enumerate) return nodes;
  udev_enumerate_add_match_subsystem(enumerate.get(), "input");
  udev_enumerate_add_match_parent(enumerate.get(), usbDevice);
  // Return codes are not checked: a failed match or scan leaves the list empty, which gives no
  // nodes.
  udev_enumerate_scan_devices(enumerate.get());
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    UdevPtr<udev_device> device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
    const char* node = device ? udev_device_get_devnode(device.get()) : nullptr;
    // The input subsystem also holds inputN devices without a node and mouse or joystick nodes;
    // only event nodes pass this prefix.
    if (node && std::string_view(node).starts_with(kEventNodePrefix)) nodes.emplace_back(node);
  }
  // Plain string order, so "event10" sorts before "event2".
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

}  // namespace

std::vector<std::string> FindInputNodes(const std::string& hidrawNode) {
  UdevPtr<udev> context(udev_new());
  if (!context) return {};
  UdevPtr<udev_device> hidraw(
      udev_device_new_from_subsystem_sysname(context.get(), "hidraw", SysName(hidrawNode).c_str()));
  // Only the node itself: a simulated node may share a real one's name.
  const char* devnode = hidraw ? udev_device_get_devnode(hidraw.get()) : nullptr;
  if (!devnode || hidrawNode != devnode) return {};
  // The parent belongs to the child: it is not unreferenced here.
  udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "usb", "usb_device");
  if (!usbDevice) return {};
  return EventNodesUnder(context.get(), usbDevice);
}

int InputNodeOpenError(const std::string& node) {
  const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // errno is taken right after open, before close could change it; the descriptor is closed at
  // once.
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

}  // namespace tavlin::input
