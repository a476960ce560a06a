/*
 * Stands in for the device list host and records what the manager showed. CreateDevicePage gives
 * each list position its own FakeTimerHost on the shared FakeClock, unless the class row equals
 * refuseClass. The other overrides only update the public counters and flags that tests read.
 * Timers and FakeTimers look a position up with at(), so they throw for a position past the last
 * page created.
 */
#pragma once

// The device list as a test sees it: what the manager showed, with fake timers per item.

#include <cstddef>
#include <memory>
#include <vector>

#include "devices/device_list_host.h"
#include "devices/fake_timers.h"

namespace tavlin::devices::testing {

class FakeListHost final : public DeviceListHost {
 public:
  explicit FakeListHost(FakeClock& clock) : clock_(clock) {}

  bool CreateDevicePage(size_t position, size_t classRow, UsbDeviceDriver&) override {
    if (refuseClass == classRow) return false;
    // The vector grows just far enough to hold this position, so pages may be created in any
    // order.
    if (timers_.size() <= position) timers_.resize(position + 1);
    timers_[position] = std::make_unique<FakeTimerHost>(clock_);
    ++pagesCreated;
    return true;
  }
  TimerHost& Timers(size_t position) override { return *timers_.at(position); }
  FakeTimerHost& FakeTimers(size_t position) { return *timers_.at(position); }
  // Only calls that ask for selection are counted; the position and the other flag are ignored.
  void ShowListItem(size_t, bool, bool select) override { selections += select ? 1 : 0; }
  void ShowNoDevice(bool shown) override { noDeviceShown = shown; }
  void SetSeveralListed(bool several) override { severalListed = several; }

  // CreateDevicePage returns false for exactly this class row; a test sets it to make page
  // creation fail for one product.
  size_t refuseClass = 99;
  int pagesCreated = 0;
  int selections = 0;
  bool noDeviceShown = false;
  bool severalListed = false;

 private:
  FakeClock& clock_;
  std::vector<std::unique_ptr<FakeTimerHost>> timers_;
};

}  // namespace tavlin::devices::testing
