#pragma once

#include "ui/device_list.h"

namespace tavlin::app {

// The device list before device discovery is wired in: no product is ever present, and the
// first pass ends as soon as the event loop runs.
class EmptyDeviceList : public DeviceList {
 public:
  void Start(std::function<void()> firstPassDone) override;
  int PresentCount() const override { return 0; }
  ShellDevice* Current() override { return nullptr; }
  void SelectRelative(int) override {}
  void SetWindowHidden(bool) override {}
  void SetFocusFlag(bool) override {}
  void SetLightControl(bool) override {}
  std::vector<DeviceClassRow> ClassRows() const override;
  void Release() override {}
};

}  // namespace tavlin::app
