#include "devices/device_schedule.h"

#include <array>

namespace tavlin::devices {

DeviceSchedule::DeviceSchedule(UsbDeviceDriver& driver, TimerHost& timers, ScheduleHooks hooks)
    : driver_(driver), timers_(timers), hooks_(std::move(hooks)) {
  timers_.SetTimerHandler([this](int timerId) { OnTimer(timerId); });
}

DeviceSchedule::~DeviceSchedule() {
  Stop();
  timers_.SetTimerHandler(nullptr);
}

void DeviceSchedule::Stop() {
  static constexpr std::array kAll = {kTimerLightTick, kTimerStart, kTimerSyncFromDevice, kTimer1003,
                                      kTimer1004,      kTimerPower, kTimerPresence};
  for (int timerId : kAll) timers_.Kill(timerId);
}

void DeviceSchedule::OnTimer(int timerId) {
  timers_.Kill(timerId);
  switch (timerId) {
    case kTimerStart:
      OnStart();
      break;
    case kTimerLightTick:
      OnLightTick();
      break;
    case kTimerSyncFromDevice:
      driver_.SyncFromDevice();
      break;
    case kTimer1003:
      driver_.OnTimer1003();
      break;
    case kTimer1004:
      driver_.OnTimer1004();
      break;
    case kTimerPower:
      OnPowerPoll();
      break;
    case kTimerPresence:
      OnPresenceCheck();
      break;
    default:
      break;
  }
}

void DeviceSchedule::OnStart() {
  const bool receiver = driver_.viaReceiver();
  if (receiver && driver_.connected() && !driver_.IsWirelessOnline()) {
    retries_ = retries_ + 1 >= kRetryWrap ? 0 : retries_ + 1;
    Presence(false);
    Arm(kTimerStart, kOfflineRetry);
    return;
  }
  if (receiver) Presence(true);
  driver_.InitialSync();
  retries_ = 0;
  Arm(kTimerLightTick, kFirstTick);
  if (driver_.hasPowerDisplay() && driver_.connected()) Arm(kTimerPower, kFirstPowerPoll);
  if (receiver) Arm(kTimerPresence, kFirstPresenceCheck);
}

void DeviceSchedule::OnLightTick() {
  driver_.TickLights();
  if (hooks_.repaintSelectPanel && driver_.effectiveFocus() && hooks_.itemSelected && hooks_.itemSelected())
    hooks_.repaintSelectPanel();
  if (driver_.connected()) Arm(kTimerLightTick, kTickPeriod);
}

void DeviceSchedule::OnPowerPoll() {
  driver_.PollPower();
  if (driver_.hasPowerDisplay()) Arm(kTimerPower, kPowerPeriod);
}

void DeviceSchedule::OnPresenceCheck() {
  // Over the cable a keyboard or mouse reports itself offline, which would hide a product that is
  // plainly there: the check belongs to the receiver only and ends when the product moves to its cable.
  if (!driver_.viaReceiver()) return;
  if (driver_.IsWirelessOnline()) {
    if (!Visible()) {
      Presence(true);
      if (driver_.hasPowerDisplay()) driver_.PollPower();
    }
  } else if (Visible()) {
    Presence(false);
  }
  Arm(kTimerPresence, kPresencePeriod);
}

}  // namespace tavlin::devices
