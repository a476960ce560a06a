#pragma once

// What the keyboard and the mouse share as products reachable over their cable or through their wireless
// receiver: the presence question and the power poll. Their own behaviour comes with their own drivers.

#include "devices/device_driver.h"

namespace tavlin::devices {

class ReceiverProductDriver : public UsbDeviceDriver {
 public:
  using UsbDeviceDriver::UsbDeviceDriver;

  // True only while connected through the receiver and the wireless product answers; false over the
  // cable, where it is never asked.
  bool IsWirelessOnline() override;
  // While connected, the window shown, and the product reachable: the 6-byte power status (byte 3: 1
  // through the receiver, 0 over the cable) goes to the power display. A failed read changes nothing.
  void PollPower() override;
};

class KeyboardDriver : public ReceiverProductDriver {
 public:
  using ReceiverProductDriver::ReceiverProductDriver;
};

class MouseDriver : public ReceiverProductDriver {
 public:
  using ReceiverProductDriver::ReceiverProductDriver;
};

}  // namespace tavlin::devices
