#pragma once

// What the keyboard and the mouse share as products reachable over their cable or through their wireless
// receiver: the presence question, the power poll, and the profile their page shows and edits (the light
// settings are kept in the profile file). Writing their memory images comes with their own drivers
// (mouse_driver.h, keyboard_driver.h).

#include <string>

#include "devices/device_driver.h"

namespace tavlin::devices {

class ReceiverProductDriver : public UsbDeviceDriver {
 public:
  using UsbDeviceDriver::UsbDeviceDriver;

  // True only while connected through the receiver and the wireless product answers; false over the
  // cable, where it is never asked.
  bool IsWirelessOnline() override;
  // While connected, the window shown (or the battery watched), and the product reachable: the 6-byte power status (byte 3: 1
  // through the receiver, 0 over the cable) goes to the power display. A failed read changes nothing.
  void PollPower() override;

  // Loads the profile and shows it on the page.
  void InitialSync() override;
  void ReadProfileFile() override;
  // Loads the current profile and takes its light settings; false when it cannot be bound or read.
  bool LoadProfile() override;
  void ShowDeviceState() override;
  // Stores the current light settings in the profile and writes the profile file.
  void SaveProfile() override;
};

}  // namespace tavlin::devices
