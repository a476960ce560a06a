#pragma once

// A device's periodic work, clocked by the timers of its list item on the UI thread: the start after
// attaching (1001), the 50 ms light tick (1000), the resynchronisation the device asks for (1002), the
// power poll (1005), the wait for the wireless product after a move back to its receiver (1006) and the
// wireless presence check of receiver products (1007). Each handler first kills its own timer and re-arms
// it when it runs again. The timers themselves are the list item's; tests give a fake one and drive it with
// a fake clock.
//
// The light tick only keeps running while it has work: the driver streams or animates on the host, or the
// selected item's page shows live colours in the focused window. Otherwise it rests, so a hidden window
// with still lighting costs no wake-ups, and whatever gives it work again wakes it (WakeLightTick).

#include <chrono>
#include <functional>

#include "devices/device_driver.h"

namespace tavlin::devices {

// One-shot timers by number. The UI runs them as toolkit timers of the list item; every call and every
// expiry happens on the UI thread.
class TimerHost {
 public:
  virtual ~TimerHost() = default;
  // Where expiries go; set once, before any timer is armed.
  virtual void SetTimerHandler(std::function<void(int timerId)> handler) = 0;
  // Arms timer `timerId` to expire once after `delay`, replacing one that is armed.
  virtual void Arm(int timerId, std::chrono::milliseconds delay) = 0;
  virtual void Kill(int timerId) = 0;
};

// What the schedule asks of the list around it.
struct ScheduleHooks {
  std::function<bool()> itemVisible;
  std::function<bool()> itemSelected;
  // The presence message: the product answers (true) or not (false) through its receiver.
  std::function<void(bool online)> presence;
  // Repaints the page's select panel (light buttons) after a light tick.
  std::function<void()> repaintSelectPanel;
  // The product has started: its information block is read and its profile put on it.
  std::function<void()> started;
};

class DeviceSchedule {
 public:
  static constexpr std::chrono::milliseconds kStartDelay{500};
  static constexpr std::chrono::milliseconds kFirstTick{5};
  static constexpr std::chrono::milliseconds kTickPeriod{50};
  static constexpr std::chrono::milliseconds kFirstPowerPoll{50};
  static constexpr std::chrono::milliseconds kPowerPeriod{5000};
  static constexpr std::chrono::milliseconds kFirstPresenceCheck{2000};
  static constexpr std::chrono::milliseconds kPresencePeriod{3000};
  static constexpr std::chrono::milliseconds kOfflineRetry{3000};
  static constexpr int kRetryWrap = 20;
  // Questions asked, 50 ms apart, for the wireless product after a move back to the receiver.
  static constexpr int kOnlineQueries = 26;
  static constexpr std::chrono::milliseconds kOnlineQueryPause{50};

  DeviceSchedule(UsbDeviceDriver& driver, TimerHost& timers, ScheduleHooks hooks);
  ~DeviceSchedule();
  DeviceSchedule(const DeviceSchedule&) = delete;
  DeviceSchedule& operator=(const DeviceSchedule&) = delete;

  // The product was attached (or moved to its cable): the start runs in 500 ms and, once the product is
  // known (InitialSync), puts the active profile on it, whether it is found at start-up or came back
  // (re-plugged, moved to its cable) and may have forgotten its settings.
  void Start();
  // The system woke from sleep: a started product may have lost power and its memory with it, so it
  // starts again, with the active profile put back on it.
  void Resume();
  // The product went away: every timer stops.
  void Stop();
  // Arms a timer on the driver's or the manager's request; the light tick is only woken (WakeLightTick).
  void Arm(int timerId, std::chrono::milliseconds delay);
  // The light tick runs again soon if it rests and the product has been started.
  void WakeLightTick();
  // The product moved back to its receiver: asks whether the wireless product answers, up to 26 times
  // 50 ms apart on the list item's timer (the UI thread never waits), then polls the power and arms the
  // presence check.
  void BeginWirelessWait();
  // The same move for a product without a power display: no questions, the presence check in 2 s, which
  // puts the active profile back on it once it answers.
  void MovedToReceiver();
  // An expiry of the list item's timer.
  void OnTimer(int timerId);

  int retryCount() const { return retries_; }
  bool lightTickArmed() const { return tickArmed_; }

 private:
  void OnStart();
  void OnLightTick();
  void ArmLightTick(std::chrono::milliseconds delay);
  // The selected item's page shows the driver's live colours in the focused window.
  bool LiveColoursShown() const;
  void OnWirelessWaitStep();
  void EndWirelessWait();
  void OnPowerPoll();
  void OnPresenceCheck();
  // Puts the active profile on a started product; stays pending while it does not take all of it.
  void RestoreProfile();
  bool Visible() const { return hooks_.itemVisible && hooks_.itemVisible(); }
  void Presence(bool online) const {
    if (hooks_.presence) hooks_.presence(online);
  }

  UsbDeviceDriver& driver_;
  TimerHost& timers_;
  ScheduleHooks hooks_;
  int retries_ = 0;
  bool started_ = false;
  bool everStarted_ = false;     // InitialSync ran once: a later start is a comeback
  bool restorePending_ = false;  // the active profile must go back on the product
  bool tickArmed_ = false;
  int wirelessQuestions_ = 0;
};

}  // namespace tavlin::devices
