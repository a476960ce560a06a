#include "devices/receiver_product_driver.h"

#include "hid/device_status.h"

namespace tavlin::devices {

bool ReceiverProductDriver::IsWirelessOnline() {
  return connected() && viaReceiver() && hid::QueryWirelessOnline(connection());
}

void ReceiverProductDriver::PollPower() {
  if (!connected() || windowHidden() || !hid::QueryWirelessOnline(connection())) return;
  PowerStatus status{};
  if (hid::ReadBlock(connection(), status, 0) != kStatusSuccess) return;
  constexpr size_t kLinkByte = 3;
  status[kLinkByte] = viaReceiver() ? 1 : 0;
  page().ShowPower(status);
}

}  // namespace tavlin::devices
