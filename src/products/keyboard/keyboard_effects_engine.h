#pragma once

// The keyboard's light effects engine as the keyboard driver's preview drives it: every animated mode the
// base effects do not cover, on the driver's own light state, started afresh when the mode changes and
// told where the keyboard's lights are whenever its key layout is read.
//
// The reactive modes start at the keys the keyboard's own input reports: the driver reads its event
// nodes while such a mode is shown and hands each press here (KeyPressed, on its reader's thread); sound
// reaches modes 29 and 30 through the driver's FeedAudioLevels and FeedAudioBands.

#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace tavlin::devices {

class KeyboardEffectsEngine final : public KeyboardLightEffects {
 public:
  // `lights` is the driver's light state; it outlives the engine.
  explicit KeyboardEffectsEngine(lighting::LightState& lights) : engine_(lights, {}) {}

  void ModeChanged(uint8_t mode, lighting::LightState& lights) override;
  bool Step(const profiles::LightInfoRecord& settings, const profiles::AudioLightRecord& audio,
            lighting::LightState& lights) override;
  void LayoutRead(std::span<const uint8_t> lightPositions, std::span<const uint8_t> keyLightMap) override;
  void KeyPressed(std::size_t position, bool pressed) override {
    engine_.TriggerKey(position, pressed ? lighting::KeyAction::kPress : lighting::KeyAction::kRelease);
  }
  void FeedAudioLevels(std::span<const int32_t> levels) override { engine_.FeedAudioLevels(levels); }
  void FeedAudioBands(std::span<const uint8_t> bands) override { engine_.FeedAudioBands(bands); }

  lighting::KeyboardLightEffects& engine() { return engine_; }

 private:
  lighting::KeyboardLightEffects engine_;
};

}  // namespace tavlin::devices
