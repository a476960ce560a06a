#include "devices/device_schedule.h"

#include <array>

#include "hid/debug_log.h"

namespace tavlin::devices {

DeviceSchedule::DeviceSchedule(UsbDeviceDriver& driver, TimerHost& timers, ScheduleHooks hooks)
    : driver_(driver), timers_(timers), hooks_(std::move(hooks)) {
  timers_.SetTimerHandler([this](int timerId) { OnTimer(timerId); });
}

DeviceSchedule::~DeviceSchedule() {
  Stop();
  timers_.SetTimerHandler(nullptr);
}

void DeviceSchedule::Start() {
  // A product found at start-up holds whatever it held (its factory settings after a reset, another
  // computer's), one that came back may have forgotten the profile: every start puts the active one on it.
  restorePending_ = true;
  timers_.Kill(kTimerWirelessWait);
  timers_.Arm(kTimerStart, kStartDelay);
}

void DeviceSchedule::MovedToReceiver() {
  restorePending_ = restorePending_ || everStarted_;
  Arm(kTimerPresence, kFirstPresenceCheck);
}

void DeviceSchedule::Resume() {
  if (!started_) return;
  Stop();
  Start();
}

void DeviceSchedule::RestoreProfile() {
  // Not before InitialSync: the key table goes back by the key places it reads.
  if (!restorePending_ || !started_ || !driver_.connected()) return;
  restorePending_ = !driver_.RestoreProfile();
}

void DeviceSchedule::Stop() {
  static constexpr std::array kAll = {kTimerLightTick, kTimerStart,        kTimerSyncFromDevice,
                                      kTimerPower,     kTimerWirelessWait, kTimerPresence};
  for (int timerId : kAll) timers_.Kill(timerId);
  started_ = false;
  tickArmed_ = false;
}

void DeviceSchedule::Arm(int timerId, std::chrono::milliseconds delay) {
  if (timerId == kTimerLightTick) return WakeLightTick();
  timers_.Arm(timerId, delay);
}

void DeviceSchedule::WakeLightTick() {
  if (started_ && !tickArmed_ && driver_.connected()) ArmLightTick(kFirstTick);
}

void DeviceSchedule::ArmLightTick(std::chrono::milliseconds delay) {
  tickArmed_ = true;
  timers_.Arm(kTimerLightTick, delay);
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
    case kTimerPower:
      OnPowerPoll();
      break;
    case kTimerWirelessWait:
      OnWirelessWaitStep();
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
  started_ = true;
  everStarted_ = true;
  RestoreProfile();
  ArmLightTick(kFirstTick);
  if (driver_.hasPowerDisplay() && driver_.connected()) Arm(kTimerPower, kFirstPowerPoll);
  if (receiver) Arm(kTimerPresence, kFirstPresenceCheck);
  if (hooks_.started) hooks_.started();
}

bool DeviceSchedule::LiveColoursShown() const {
  return hooks_.repaintSelectPanel && driver_.effectiveFocus() && hooks_.itemSelected &&
         hooks_.itemSelected();
}

void DeviceSchedule::OnLightTick() {
  tickArmed_ = false;
  driver_.TickLights();
  const bool liveColours = LiveColoursShown();
  if (liveColours) hooks_.repaintSelectPanel();
  if (driver_.connected() && (liveColours || driver_.WantsLightTick())) ArmLightTick(kTickPeriod);
}

void DeviceSchedule::BeginWirelessWait() {
  timers_.Kill(kTimerPresence);
  wirelessQuestions_ = 0;
  OnWirelessWaitStep();
}

void DeviceSchedule::OnWirelessWaitStep() {
  // A move to the cable or an unplug while waiting ends the wait; the start or the stop took over.
  if (!driver_.connected() || !driver_.viaReceiver()) return;
  if (wirelessQuestions_ >= kOnlineQueries) return EndWirelessWait();
  ++wirelessQuestions_;
  if (driver_.IsWirelessOnline()) return EndWirelessWait();
  if (wirelessQuestions_ < kOnlineQueries) DebugLog("获取2.4G模式失败");
  timers_.Arm(kTimerWirelessWait, kOnlineQueryPause);
}

void DeviceSchedule::EndWirelessWait() {
  DebugLog("获取2");
  restorePending_ = restorePending_ || everStarted_;
  RestoreProfile();
  driver_.PollPower();
  Arm(kTimerPresence, kFirstPresenceCheck);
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
    // Back in reach: what it kept may be gone (a battery change while away).
    if (!Visible()) restorePending_ = restorePending_ || everStarted_;
    RestoreProfile();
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
