#include "app/game_light_effect.h"

namespace tavlin::app {

GameLightEffect::GameLightEffect(DeviceList& devices, OneShotTimer& restoreTimer)
    : devices_(devices), restoreTimer_(restoreTimer) {
  restoreTimer_.SetTimeout([this] { Restore(); });
}

void GameLightEffect::OnGameEvent(qint64 wParam, qint64 lParam) {
  ShellDevice* device = devices_.Current();
  if (device && wParam >= 0 && wParam <= 2 && lParam >= 0 && lParam <= 0xFF)
    device->ShowGameLightEffect(static_cast<int>(lParam));
  restoreTimer_.Start(kRestoreAfterMs);
}

void GameLightEffect::Restore() {
  restoreTimer_.Stop();
  if (ShellDevice* device = devices_.Current()) device->RestoreLightMode();
}

}  // namespace tavlin::app
