#include "products/keyboard/keyboard_effects_engine.h"

#include "lighting/light_clock.h"

namespace tavlin::devices {

void KeyboardEffectsEngine::ModeChanged(uint8_t /*mode*/, lighting::LightState& /*lights*/) {
  engine_.RequestRestart();
}

bool KeyboardEffectsEngine::Step(const profiles::LightInfoRecord& settings, const profiles::AudioLightRecord& audio,
                                 lighting::LightState& /*lights*/) {
  engine_.Step(settings, audio, lighting::LightNowMs());
  // A still mode looks the same until its settings change: the preview may rest until woken.
  return !lighting::KeyboardLightEffects::IsStillMode(settings.mode);
}

void KeyboardEffectsEngine::LayoutRead(std::span<const uint8_t> lightPositions,
                                       std::span<const uint8_t> keyLightMap) {
  engine_.SetLightPositions(lightPositions);
  engine_.SetStreamedLights(keyLightMap);
}

}  // namespace tavlin::devices
