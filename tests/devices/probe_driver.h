#pragma once

// A driver that counts what its schedule and its event threads ask of it, and answers the presence
// question as the test says.

#include <atomic>
#include <chrono>

#include "devices/device_driver.h"

namespace tavlin::devices::testing {

class ProbeDriver : public UsbDeviceDriver {
 public:
  static constexpr uint16_t kSyncRequest = 0x401;
  static constexpr std::chrono::milliseconds kSyncDelay{500};

  ~ProbeDriver() override { DetachEventInterfaces(); }

  bool IsWirelessOnline() override {
    ++onlineQuestions;
    return online;
  }
  void TickLights() override { ++ticks; }
  bool WantsLightTick() const override { return wantsTick; }
  void InitialSync() override { ++initialSyncs; }
  void SyncFromDevice() override { ++syncs; }
  void PollPower() override { ++powerPolls; }

  bool online = true;
  bool wantsTick = false;
  int onlineQuestions = 0;
  int ticks = 0;
  int initialSyncs = 0;
  int syncs = 0;
  int powerPolls = 0;
  std::atomic<int> events{0};

 protected:
  // As the pad does: a resynchronisation request arms the sync timer on the UI thread.
  void OnDeviceEvent(uint16_t code, EventLink) override {
    ++events;
    if (code == kSyncRequest) RequestTimer(kTimerSyncFromDevice, kSyncDelay);
  }
};

}  // namespace tavlin::devices::testing
