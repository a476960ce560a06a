// The headset's sound card found among the system's cards by its USB parent, over a sysfs tree
// faked by umockdev (run under umockdev-wrapper).

#include "audio/headset_card.h"

#include <gtest/gtest.h>
#include <libudev.h>
#include <umockdev.h>

#include <cstdio>
#include <string>

namespace tavlin::audio {
namespace {

class FakeSoundCards {
 public:
  FakeSoundCards() : testbed_(umockdev_testbed_new()) {}
  ~FakeSoundCards() { g_object_unref(testbed_); }
  FakeSoundCards(const FakeSoundCards&) = delete;
  FakeSoundCards& operator=(const FakeSoundCards&) = delete;

  // A USB device with an audio interface carrying ALSA card `card` (and its control node).
  void AddUsbCard(uint16_t vendor, uint16_t product, int card) {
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
  }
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

struct HeadsetCardTest : ::testing::Test {
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
  }
  FakeSoundCards cards;  // made first: the test bed is what puts the process into the mock environment
};

TEST_F(HeadsetCardTest, TheCardWhoseUsbParentIsTheHeadset) {
  cards.AddPciCard(0);
  cards.AddUsbCard(0x046D, 0x0A44, 1);  // another USB headset
  cards.AddUsbCard(0x0C76, 0x1630, 3);
  EXPECT_EQ(FindHeadsetSoundCard(), 3);
  // The table is data: another row finds another card.
  const UsbSoundCardId other[] = {{0x046D, 0x0A44}};
  EXPECT_EQ(FindUsbSoundCard(other), 1);
}

TEST_F(HeadsetCardTest, NoHeadsetNoCard) {
  cards.AddPciCard(0);
  cards.AddUsbCard(0x0C76, 0x1631, 2);  // same vendor, another product
  EXPECT_EQ(FindHeadsetSoundCard(), std::nullopt);
}

}  // namespace
}  // namespace tavlin::audio
