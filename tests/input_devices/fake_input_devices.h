// Products with their own input, faked by umockdev (the tests run under umockdev-wrapper): a USB device
// with a hidraw node and event nodes beside it, each event node answering the evdev queries libevdev
// makes (an ioctl record) and playing a list of kernel input events (evemu format) once it is opened.
// The events are written as a USB keyboard and mouse report them: the HID usage (MSC_SCAN), the key or
// button, the report's end (SYN_REPORT), with the kernel's time stamps.
#pragma once

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/socket.h>
#include <umockdev.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "input/input_node_access.h"

namespace tavlin::input::testing {

enum class NodeKind { kKeyboard, kPointer };

// One event line: seconds since the first, type, code, value.
struct Line {
  double seconds;
  uint16_t type, code;
  int32_t value;
};

// A key's press or release as a USB keyboard reports it: its usage, the key, the end of the report.
inline std::vector<Line> KeyReport(double seconds, uint16_t key, uint32_t usage, bool down) {
  return {{seconds, EV_MSC, MSC_SCAN, static_cast<int32_t>(0x70000 + usage)},
          {seconds, EV_KEY, key, down ? 1 : 0},
          {seconds, EV_SYN, SYN_REPORT, 0}};
}
inline std::vector<Line> ButtonReport(double seconds, uint16_t button, bool down) {
  return {{seconds, EV_MSC, MSC_SCAN, 0x90001 + (button - BTN_LEFT)},
          {seconds, EV_KEY, button, down ? 1 : 0},
          {seconds, EV_SYN, SYN_REPORT, 0}};
}
inline std::vector<Line> Join(std::initializer_list<std::vector<Line>> parts) {
  std::vector<Line> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class FakeInputDevices {
 public:
  FakeInputDevices() : testbed_(umockdev_testbed_new()), folder_(Owned(umockdev_testbed_get_root_dir(testbed_))) {}
  ~FakeInputDevices() { g_object_unref(testbed_); }
  FakeInputDevices(const FakeInputDevices&) = delete;
  FakeInputDevices& operator=(const FakeInputDevices&) = delete;

  // A USB device with a hidraw node (returned: "/dev/hidrawN") and one event node per kind in `nodes`
  // (their paths appended to `eventNodes`).
  std::string AddProduct(uint16_t vendor, uint16_t product, const std::vector<NodeKind>& nodes,
                         std::vector<std::string>* eventNodes = nullptr) {
    const int usb = ++usbCount_;
    char text[160];
    std::snprintf(text, sizeof text, "/devices/pci0000:00/usb1/1-%d", usb);
    const std::string usbPath = text;
    std::snprintf(text, sizeof text, "A: idVendor=%04x\nA: idProduct=%04x\n", vendor, product);
    Add("P: " + usbPath + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" + text);
    const std::string interfacePath = usbPath + "/1-" + std::to_string(usb) + ":1.0";
    Add("P: " + interfacePath + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=00\n");
    std::snprintf(text, sizeof text, "/0003:%04X:%04X.%04X", vendor, product, usb);
    const std::string hidPath = interfacePath + text;
    Add("P: " + hidPath + "\nE: SUBSYSTEM=hid\n");
    const int hidraw = hidrawCount_++;
    const std::string hidrawName = "hidraw" + std::to_string(hidraw);
    Add("P: " + hidPath + "/hidraw/" + hidrawName + "\nN: " + hidrawName + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" +
        hidrawName + "\nE: MAJOR=241\nE: MINOR=" + std::to_string(hidraw) + "\n");
    for (const NodeKind kind : nodes) {
      const int event = eventCount_++;
      const std::string inputPath = hidPath + "/input/input" + std::to_string(event);
      Add("P: " + inputPath + "\nE: SUBSYSTEM=input\n");
      const std::string node = "/dev/input/event" + std::to_string(event);
      Add("P: " + inputPath + "/event" + std::to_string(event) + "\nN: input/event" + std::to_string(event) +
          "\nE: SUBSYSTEM=input\nE: DEVNAME=" + node + "\nE: MAJOR=13\nE: MINOR=" + std::to_string(64 + event) +
          "\n");
      LoadIoctls(node, kind);
      if (eventNodes) eventNodes->push_back(node);
    }
    return "/dev/" + hidrawName;
  }

  // The keys held down on the keyboard nodes added from now on, when they are opened.
  void HoldKeys(std::initializer_list<unsigned> keys) { held_ = keys; }

  // The events `node` plays once opened; before it is opened.
  void Play(const std::string& node, const std::vector<Line>& lines) {
    const std::filesystem::path file = folder_ / ("events" + std::to_string(files_++) + ".evemu");
    std::ofstream out(file);
    out << "# EVEMU 1.3\n";
    char text[96];
    for (const Line& line : lines) {
      std::snprintf(text, sizeof text, "E: %.6f %04x %04x %d\n", line.seconds, line.type, line.code, line.value);
      out << text;
    }
    out.close();
    GError* error = nullptr;
    if (!umockdev_testbed_load_evemu_events(testbed_, node.c_str(), file.c_str(), &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
  }

 private:
  static std::string Owned(gchar* text) {
    std::string copy = text;
    g_free(text);
    return copy;
  }
  void Add(const std::string& record) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
  }
  static std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    char text[4];
    for (const uint8_t b : bytes) {
      std::snprintf(text, sizeof text, "%02X", b);
      hex += text;
    }
    return hex;
  }
  static std::vector<uint8_t> Bits(std::initializer_list<unsigned> set, std::size_t bytes,
                                   std::pair<unsigned, unsigned> range = {0, 0}) {
    std::vector<uint8_t> bits(bytes, 0);
    for (const unsigned bit : set) bits[bit / 8] |= static_cast<uint8_t>(1U << (bit % 8));
    for (unsigned bit = range.first; bit < range.second; ++bit) bits[bit / 8] |= static_cast<uint8_t>(1U << (bit % 8));
    return bits;
  }
  static std::string Text(const std::string& text, std::size_t bytes) {
    std::vector<uint8_t> padded(text.begin(), text.end());
    padded.resize(bytes, 0);
    return std::to_string(text.size() + 1) + " " + Hex(padded);
  }
  // What libevdev asks an event node when it opens it (and again after a drop), as a keyboard's or a
  // mouse's node answers: its event types, keys or buttons, axes, and no key held.
  void LoadIoctls(const std::string& node, NodeKind kind) {
    constexpr std::size_t kLong = 8, kKeyBytes = 96, kTextBytes = 255;
    const bool pointer = kind == NodeKind::kPointer;
    const std::vector<uint8_t> types =
        pointer ? Bits({EV_SYN, EV_KEY, EV_REL, EV_MSC}, kLong) : Bits({EV_SYN, EV_KEY, EV_MSC, EV_LED, EV_REP}, kLong);
    const std::vector<uint8_t> keys =
        pointer ? Bits({}, kKeyBytes, {BTN_LEFT, BTN_TASK + 1}) : Bits({}, kKeyBytes, {KEY_ESC, KEY_COMPOSE + 1});
    const std::string zeros = Hex(std::vector<uint8_t>(kLong, 0));
    std::string record;
    record += "EVIOCGVERSION 0 01000100\n";
    record += "EVIOCGID 0 0300" + std::string(pointer ? "0F321D22" : "0F325C50") + "1101\n";
    record += "EVIOCGNAME(0) " + Text(pointer ? "Test mouse" : "Test keyboard", kTextBytes) + "\n";
    record += "EVIOCGPHYS(0) " + Text("usb-1", kTextBytes) + "\n";
    record += "EVIOCGUNIQ(0) " + Text("", kTextBytes) + "\n";
    record += "EVIOCGPROP(0) 8 " + zeros + "\n";
    record += "EVIOCGBIT(0) 8 " + Hex(types) + "\n";
    record += "EVIOCGBIT(1) 96 " + Hex(keys) + "\n";
    record += "EVIOCGBIT(2) 8 " + Hex(pointer ? Bits({REL_X, REL_Y, REL_WHEEL}, kLong) : Bits({}, kLong)) + "\n";
    record += "EVIOCGBIT(3) 8 " + zeros + "\n";
    record += "EVIOCGBIT(4) 8 " + Hex(Bits({MSC_SCAN}, kLong)) + "\n";
    record += "EVIOCGBIT(5) 8 " + zeros + "\n";
    record += "EVIOCGBIT(17) 8 " + Hex(pointer ? Bits({}, kLong) : Bits({LED_NUML, LED_CAPSL, LED_SCROLLL}, kLong)) + "\n";
    record += "EVIOCGBIT(18) 8 " + zeros + "\n";
    record += "EVIOCGBIT(21) 16 " + Hex(std::vector<uint8_t>(16, 0)) + "\n";
    std::vector<uint8_t> held(kKeyBytes, 0);
    for (const unsigned key : held_)
      if (!pointer) held[key / 8] |= static_cast<uint8_t>(1U << (key % 8));
    record += "EVIOCGKEY(0) 96 " + Hex(held) + "\n";
    record += "EVIOCGLED(0) 8 " + zeros + "\n";
    record += "EVIOCGSW(0) 8 " + zeros + "\n";
    record += "EVIOCGREP 0 FA00000021000000\n";
    const std::filesystem::path file = folder_ / ("node" + std::to_string(files_++) + ".ioctl");
    std::ofstream(file) << record;
    GError* error = nullptr;
    if (!umockdev_testbed_load_ioctl(testbed_, node.c_str(), file.c_str(), &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
  }

  UMockdevTestbed* testbed_;
  std::filesystem::path folder_;
  int usbCount_ = 0, hidrawCount_ = 0, eventCount_ = 0, files_ = 0;
  std::vector<unsigned> held_;
};

// The system's calls, each grab and close written down by node, so that a test sees the input taken
// and given back.
class WatchedNodes : public InputNodeAccess {
 public:
  int Open(const std::string& node) override {
    const int fd = InputNodeAccess::Open(node);
    std::lock_guard lock(mutex_);
    if (fd >= 0) paths_[fd] = node;
    return fd;
  }
  bool Grab(int fd, bool on) override {
    InputNodeAccess::Grab(fd, on);  // umockdev answers it; whether the node is taken is what is noted
    std::lock_guard lock(mutex_);
    log_.push_back((on ? "grab " : "release ") + paths_[fd]);
    if (on && paths_[fd] == breaking_) HangUp(fd);
    return true;
  }
  void Close(int fd) override {
    {
      std::lock_guard lock(mutex_);
      log_.push_back("close " + paths_[fd]);
      paths_.erase(fd);
    }
    InputNodeAccess::Close(fd);
  }
  std::vector<std::string> Log() const {
    std::lock_guard lock(mutex_);
    return log_;
  }
  // `node` breaks as an unplugged device's does as soon as it is taken: its descriptor reads nothing more
  // and hangs up. (umockdev's nodes cannot be unplugged under an open descriptor: one that is hung up takes
  // its number.)
  void BreakOnGrab(const std::string& node) {
    std::lock_guard lock(mutex_);
    breaking_ = node;
  }
  // The descriptor open on `node`; -1 when none.
  int FdOf(const std::string& node) const {
    std::lock_guard lock(mutex_);
    for (const auto& [fd, path] : paths_)
      if (path == node) return fd;
    return -1;
  }

 private:
  static void HangUp(int fd) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    ::close(pair[1]);
    ASSERT_EQ(::dup2(pair[0], fd), fd);
    ::close(pair[0]);
  }

  mutable std::mutex mutex_;
  std::string breaking_;
  std::map<int, std::string> paths_;
  std::vector<std::string> log_;
};

}  // namespace tavlin::input::testing
