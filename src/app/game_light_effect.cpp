/*
 * Shows a light mode on the current device for each game event, and restores the device's own mode
 * when the one-shot timer fires.
 */
#include "app/game_light_effect.h"

namespace tavlin::app {

GameLightEffect::GameLightEffect(DeviceList& devices, OneShotTimer& restoreTimer)
    : devices_(devices), restoreTimer_(restoreTimer) {
  restoreTimer_.SetTimeout([this] { Restore(); });
}

void GameLightEffect::OnGameEvent(qint64 kind, qint64 mode) {
  ShellDevice* device = devices_.Current();
  // A kind or mode out of range shows nothing, but still restarts the timer below.
  if (device && kind >= 0 && kind <= 2 && mode >= 0 && mode <= 0xFF)
    device->ShowGameLightEffect(static_cast<int>(mode));
  restoreTimer_.Start(kRestoreAfterMs);
}

void GameLightEffect::Restore() {
  restoreTimer_.Stop();
  if (ShellDevice* device = devices_.Current()) device->RestoreLightMode();
}

}  // namespace tavlin::app
