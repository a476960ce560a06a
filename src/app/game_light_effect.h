#pragma once

#include "ui/device_list.h"
#include "ui/one_shot_timer.h"

namespace tavlin::app {

// Game events ("Game_Start", "Game_End", "Game_Kill", "Game_Death", all alike) show a light
// mode on the current device for five seconds; the device then returns to its own mode.
// A second event within the five seconds restarts them.
class GameLightEffect {
 public:
  static constexpr int kRestoreAfterMs = 5000;

  GameLightEffect(DeviceList& devices, OneShotTimer& restoreTimer);
  // An event of kind 0, 1 or 2 shows light mode `mode` on the current device; the restore timer
  // starts whatever the kind is.
  void OnGameEvent(qint64 kind, qint64 mode);

 private:
  void Restore();
  DeviceList& devices_;
  OneShotTimer& restoreTimer_;
};

}  // namespace tavlin::app
