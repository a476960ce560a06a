/*
 * Finds the ALSA card number of a USB sound card. It walks udev's sound devices, keeps only those
 * named cardN, and matches each card's USB parent's vendor and product ids against a list; the
 * first match ends the search.
 */
#include "audio/headset_card.h"

#include <libudev.h>

#include <cstdlib>
#include <string_view>

namespace tavlin::audio {

namespace {

std::optional<uint16_t> HexAttribute(udev_device* device, const char* name) {
  const char* text = udev_device_get_sysattr_value(device, name);
  if (!text) return std::nullopt;
  char* end = nullptr;
  // The attributes are hex text, so "0c76" reads as 0x0C76; an unparsable value or one wider than
  // 16 bits gives nothing.
  const unsigned long value = std::strtoul(text, &end, 16);
  if (end == text || value > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(value);
}

// "card3" -> 3; control devices ("controlC3") and PCM nodes are not cards.
std::optional<int> CardNumberOf(udev_device* device) {
  const char* sysname = udev_device_get_sysname(device);
  constexpr std::string_view kPrefix = "card";
  if (!sysname || std::string_view(sysname).substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  char* end = nullptr;
  const long number = std::strtol(sysname + kPrefix.size(), &end, 10);
  // The rest of the name must be all digits within 0–255: card3 gives 3, while card3x or a bare
  // card gives nothing.
  if (end == sysname + kPrefix.size() || *end != '\0' || number < 0 || number > 255) return std::nullopt;
  return static_cast<int>(number);
}

bool IsOneOf(udev_device* card, std::span<const UsbSoundCardId> ids) {
  // The parent returned here belongs to the child device, so it is not unreferenced here.
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(card, "usb", "usb_device");
  if (!usb) return false;
  const auto vendor = HexAttribute(usb, "idVendor");
  const auto product = HexAttribute(usb, "idProduct");
  if (!vendor || !product) return false;
  for (const UsbSoundCardId& id : ids)
    if (id.vendorId == *vendor && id.productId == *product) return true;
  return false;
}

}  // namespace

std::optional<int> FindUsbSoundCard(std::span<const UsbSoundCardId> ids, udev* context) {
  // A context is created only when none is passed, and only that one is released at the end.
  udev* owned = context ? nullptr : udev_new();
  udev* u = context ? context : owned;
  if (!u) return std::nullopt;
  std::optional<int> found;
  if (udev_enumerate* enumerate = udev_enumerate_new(u)) {
    if (udev_enumerate_add_match_subsystem(enumerate, "sound") >= 0 && udev_enumerate_scan_devices(enumerate) >= 0) {
      udev_list_entry* entry = nullptr;
      udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        // Once a card is found, the remaining entries are skipped; udev's order decides which of
        // several headsets wins.
        if (found) break;
        udev_device* device = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
        if (!device) continue;
        const auto number = CardNumberOf(device);
        if (number && IsOneOf(device, ids)) found = number;
        udev_device_unref(device);
      }
    }
    udev_enumerate_unref(enumerate);
  }
  if (owned) udev_unref(owned);
  return found;
}

}  // namespace tavlin::audio
