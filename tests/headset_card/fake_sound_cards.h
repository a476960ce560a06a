// Sound cards in a sysfs tree faked by umockdev (the test runs under umockdev-wrapper): USB ones
// with their interface, card and control nodes, and one on the mainboard.
#pragma once

#include <umockdev.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavlin::audio::testing {

class FakeSoundCards {
 public:
  FakeSoundCards() : testbed_(umockdev_testbed_new()) {}
  ~FakeSoundCards() { g_object_unref(testbed_); }
  FakeSoundCards(const FakeSoundCards&) = delete;
  FakeSoundCards& operator=(const FakeSoundCards&) = delete;

  // A USB device with an audio interface carrying ALSA card `card` (and its control node); gives
  // the USB device's path, for RemoveUsbDevice.
  std::string AddUsbCard(uint16_t vendor, uint16_t product, int card) {
    char usbName[32], vendorText[8], productText[8], ifName[40], cardName[16], controlName[16];
    std::snprintf(usbName, sizeof usbName, "1-%d", ++next_);
    std::snprintf(vendorText, sizeof vendorText, "%04x", vendor);
    std::snprintf(productText, sizeof productText, "%04x", product);
    std::snprintf(ifName, sizeof ifName, "%s:1.0", usbName);
    std::snprintf(cardName, sizeof cardName, "card%d", card);
    std::snprintf(controlName, sizeof controlName, "controlC%d", card);
    Owned usb(umockdev_testbed_add_device(testbed_, "usb", usbName, nullptr, "idVendor", vendorText, "idProduct",
                                          productText, nullptr, "DEVTYPE", "usb_device", nullptr));
    Owned usbInterface(umockdev_testbed_add_device(testbed_, "usb", ifName, usb.get(), "bInterfaceClass", "01",
                                                   nullptr, "DEVTYPE", "usb_interface", nullptr));
    Owned sound(umockdev_testbed_add_device(testbed_, "sound", cardName, usbInterface.get(), "number",
                                            std::to_string(card).c_str(), nullptr, nullptr));
    Owned control(umockdev_testbed_add_device(testbed_, "sound", controlName, sound.get(), nullptr, nullptr));
    return usb.get();
  }
  // The USB device goes (unplugged) with its sound card.
  void RemoveUsbDevice(const std::string& path) { umockdev_testbed_remove_device(testbed_, path.c_str()); }
  // A card on another bus (the mainboard's codec), with no USB parent.
  void AddPciCard(int card) {
    char cardName[16];
    std::snprintf(cardName, sizeof cardName, "card%d", card);
    Owned pci(umockdev_testbed_add_device(testbed_, "pci", "0000:00:1f.3", nullptr, "vendor", "0x8086", nullptr,
                                          nullptr));
    Owned sound(umockdev_testbed_add_device(testbed_, "sound", cardName, pci.get(), nullptr, nullptr));
  }

 private:
  struct Owned {
    explicit Owned(gchar* text) : text_(text) {}
    ~Owned() { g_free(text_); }
    const gchar* get() const { return text_; }
    gchar* text_;
  };
  UMockdevTestbed* testbed_;
  int next_ = 0;
};

}  // namespace tavlin::audio::testing
