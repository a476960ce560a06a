// The keyboard's own light effects. The keyboard shows its light modes itself; the host animates the
// same modes on the page's picture of the keyboard, and in the two sound modes (29, 30) it computes
// every frame and streams it. One step of the current mode rewrites the light entries (colour and
// brightness per light) from the light settings; the driver's preview thread calls Step when
// StepPeriod says a step is due, its UI side paints the entries and builds the streamed frame.
//
// A preview pass of the driver, in outline: while the keyboard is away or the lighting synchronisation
// drives it, rest; when nobody looks at the page and NeedsHostAnimation(mode) is false, rest (the
// keyboard shows the mode itself, the host does nothing); otherwise Step, apply the light list, and
// sleep StepPeriod(settings), or until woken when IsStillMode(mode). The 50 ms light tick paints the
// entries and, in the streamed modes, sends BuildFrame's table.
//
// Inputs from other threads: key events (the reactive modes start at the key pressed), the sound
// levels and bands the audio subsystem feeds, the custom colours of mode 20 and the key layout read
// from the keyboard. They are kept under locks (or in atomic words) and taken up by the next step.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "lighting/light_clock.h"
#include "lighting/light_entries.h"
#include "lighting/light_state.h"
#include "lighting/recorded_effect_player.h"
#include "lighting/travelling_masks.h"
#include "products/keyboard/keyboard_audio_input.h"
#include "products/keyboard/keyboard_light_geometry.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::AudioLightRecord;
using profiles::LightInfoRecord;

// What the keyboard reports of a key (its events' action byte).
enum class KeyAction : uint8_t { kPress = 1, kRelease = 2 };

class KeyboardLightEffects {
 public:
  // Light modes by index.
  static constexpr uint8_t kModeWave = 1;
  static constexpr uint8_t kModeColumnPulse = 2;
  static constexpr uint8_t kModeSweep = 3;
  static constexpr uint8_t kModeSpectrum = 4;
  static constexpr uint8_t kModeBreathing = 5;
  static constexpr uint8_t kModeStatic = 6;
  static constexpr uint8_t kModeReactiveKeys = 7;
  static constexpr uint8_t kModeReactiveColour = 8;
  static constexpr uint8_t kModeRipple = 9;
  static constexpr uint8_t kModeSparkle = 10;
  static constexpr uint8_t kModeColourRun = 11;
  static constexpr uint8_t kModeRowWave = 12;
  static constexpr uint8_t kModeRain = 13;
  static constexpr uint8_t kModeCascade = 14;
  static constexpr uint8_t kModeTwinkle = 15;
  static constexpr uint8_t kModeEdgeRipple = 16;
  static constexpr uint8_t kModeFixedScheme = 17;
  static constexpr uint8_t kModeRings = 18;
  static constexpr uint8_t kModeCustom = 20;
  static constexpr uint8_t kModeFill = 21;
  static constexpr uint8_t kModeSlowTwinkle = 22;
  static constexpr uint8_t kModeBlink = 23;
  static constexpr uint8_t kModeSnake = 24;
  static constexpr uint8_t kModeReactiveKeysToo = 25;
  static constexpr uint8_t kModeBreathingFourColours = 26;
  static constexpr uint8_t kModeBlinkFourColours = 27;
  static constexpr uint8_t kModeOff = 28;
  static constexpr uint8_t kModeAudio = 29;
  static constexpr uint8_t kModeAudioColour = 30;
  // Sound visualisations of mode 29, by "AudioMode".
  static constexpr uint8_t kAudioVerticalBars = 0;
  static constexpr uint8_t kAudioMirroredBars = 1;
  static constexpr uint8_t kAudioBeatRipple = 2;
  static constexpr uint8_t kAudioLoudnessRings = 3;
  static constexpr uint8_t kAudioPeakDots = 4;
  static constexpr uint8_t kAudioHorizontalBars = 5;
  static constexpr uint8_t kAudioAlternatingBars = 6;

  // `lights` (the driver's light state, at least 170 lights) is written by the steps;
  // `lightPositions` is the keyboard's light position table: byte p is the light under key
  // position p.
  KeyboardLightEffects(LightState& lights, std::span<const uint8_t> lightPositions);

  // ---- pacing: what the driver's preview thread asks before it sleeps --------------------------
  // Time until the next step of `settings`' mode.
  static std::chrono::milliseconds StepPeriod(const LightInfoRecord& settings);
  // Whether the host has to animate the mode even while nobody looks at it: only the streamed modes;
  // the keyboard shows every other mode itself.
  static bool NeedsHostAnimation(uint8_t mode) { return IsStreamedMode(mode); }
  // The modes whose frames the host streams to the keyboard.
  static bool IsStreamedMode(uint8_t mode) { return mode == kModeAudio || mode == kModeAudioColour; }
  // Modes that look the same after their first step until the settings (or custom colours) change.
  static bool IsStillMode(uint8_t mode);

  // ---- preview thread -------------------------------------------------------------------------------
  // One step of the settings' mode at time `now`: a mode other than the last one starts afresh first
  // (ResetEffectState and the mode's own start), then key events and sound fed since the last step
  // are taken up.
  void Step(const LightInfoRecord& settings, const AudioLightRecord& audio, TickMs now);
  // The mode-change start, also for the same mode (a profile loaded again).
  void Restart(const LightInfoRecord& settings);
  // Any thread: the next Step starts its mode afresh (the keyboard reported a mode change, a profile
  // was loaded).
  void RequestRestart() { restartRequested_.store(true); }
  // The recorded effect modes 0, 19 and above 30 play (its steps come with the profile).
  RecordedEffectPlayer& recordedEffect() { return recorded_; }
  // The pseudo-random sequence the sparkles and ripple colours take (tests fix it).
  void SeedRandom(uint32_t seed) { random_ = seed; }

  // ---- any thread -------------------------------------------------------------------------------------
  // A key event at key position `position`: the reactive modes (7, 8, 9, 25) start their effect at
  // that key's light with the next step. Positions without a light are ignored.
  void TriggerKey(std::size_t position, KeyAction action);
  void OnKeyPressed(std::size_t position) { TriggerKey(position, KeyAction::kPress); }
  void OnKeyReleased(std::size_t position) { TriggerKey(position, KeyAction::kRelease); }
  // The sound levels (mode 29) and bands (mode 30), from the audio subsystem.
  void FeedAudioLevels(std::span<const int32_t> levels);
  void FeedAudioBands(std::span<const uint8_t> bands);
  // The colours mode 20 shows (the custom scheme's group); lights past the list keep theirs.
  void SetCustomColours(std::span<const Rgb> colours);
  void SetCustomColour(std::size_t light, Rgb colour);
  // A new key layout read from the keyboard.
  void SetLightPositions(std::span<const uint8_t> lightPositions);
  // The lights that are streamed: by default every light under a key position; the driver narrows it
  // to its key light map (one light per key of the key list, 255 for none).
  void SetStreamedLights(std::span<const uint8_t> keyLightMap);

  // ---- frame (UI thread) ----------------------------------------------------------------------------
  // The per-key light table: red, green and blue of light i at bytes 3i to 3i + 2, each scaled by the
  // light's brightness; lights that are not streamed, and bytes past the lights, stay 0.
  void BuildFrame(std::span<uint8_t> frame) const;
  std::vector<uint8_t> Frame(std::size_t frameBytes) const;

  // ---- state seen by tests -----------------------------------------------------------------------------
  uint8_t ColourIndex(std::size_t light) const { return light < keyboard::kLightCount ? colourIndex_[light] : 0; }
  uint8_t Level(std::size_t light) const { return lights_.levels.Level(light); }
  uint8_t phase() const { return lights_.progress.phase; }
  std::size_t PendingKeyEvents() const {
    std::lock_guard lock(inputMutex_);
    return pendingKeys_.size();
  }

 private:
  struct KeyEvent {
    uint8_t light;
    KeyAction action;
  };
  struct CascadeProgress {
    uint8_t stage = 0;
    uint8_t count = 0;
  };
  using LightBytes = std::array<uint8_t, keyboard::kLightCount>;

  // Inputs.
  void TakeKeyEvents(const LightInfoRecord& settings);
  void StartReactive(uint8_t light, KeyAction action, uint8_t mode);
  void DeriveStreamedLights();  // from the light positions; inputMutex_ held

  // Starts.
  void ResetEffectState();
  void SpreadColours();
  void StartRain();
  void StartTwinkle();
  void StartEdgeRipple();
  void StartSlowTwinkle();

  // Painting.
  Rgb ModeColour(const LightInfoRecord& settings, uint8_t colourIndex) const;
  void PaintColumn(std::size_t column, LightEntry entry);
  // Column c the hue firstHue + 7c.
  void PaintColumnHues(uint8_t firstHue, uint8_t brightness);
  // A light at its level: its own colour index, brightness scaled by the level.
  void PaintLevelled(uint8_t light, const LightInfoRecord& settings);
  uint8_t NextRandom(uint32_t bound);

  // Ripple masks.
  void MasksToLevels(const LightInfoRecord& settings);
  void SeedKeyCell(uint8_t light, KeyAction action);

  // Mode steps.
  void RunModeStep(const LightInfoRecord& settings, const AudioLightRecord& audio, TickMs now);
  void StepWave(const LightInfoRecord& settings);
  void StepColumnPulse(const LightInfoRecord& settings);
  void StepSweep(const LightInfoRecord& settings);
  void StepKeyboardBreathing(const LightInfoRecord& settings);
  void StepKeyboardStatic(const LightInfoRecord& settings);
  void StepReactiveKeys(const LightInfoRecord& settings);
  void StepReactiveColour(const LightInfoRecord& settings);
  void StepRipple(const LightInfoRecord& settings);
  void StepSparkle(const LightInfoRecord& settings);
  void StepColourRun(const LightInfoRecord& settings);
  void StepRowWave(const LightInfoRecord& settings);
  void StepRain(const LightInfoRecord& settings);
  void StepCascade(const LightInfoRecord& settings);
  // The twinkles: mode 15 runs the lights' levels by 2, mode 22 their second phase by 1.
  void StepTwinkle(const LightInfoRecord& settings, bool slow);
  void StepEdgeRipple(const LightInfoRecord& settings);
  void StepFixedScheme(const LightInfoRecord& settings);
  void StepRings(const LightInfoRecord& settings);
  void StepCustom(const LightInfoRecord& settings);
  void StepFill(const LightInfoRecord& settings);
  void StepSnake(const LightInfoRecord& settings);
  void StepAudioColour(const LightInfoRecord& settings);
  // Decays and paints every light of the sweep order (or every light) in mode `decayMode`.
  void DecayAndPaint(const LightInfoRecord& settings, uint8_t decayMode, bool sweepOnly);

  // Mode 29 (keyboard_audio_visualisations.cpp).
  void StepAudio(const LightInfoRecord& settings, const AudioLightRecord& audio);
  void AudioVerticalBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                         const keyboard::AudioLevels& levels);
  void AudioMirroredBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                         const keyboard::AudioLevels& levels);
  void AudioBeatRipple(const LightInfoRecord& settings, const AudioLightRecord& audio);
  void AudioLoudnessRings(const LightInfoRecord& settings, const keyboard::AudioLevels& levels);
  void AudioPeakDots(const LightInfoRecord& settings, const AudioLightRecord& audio,
                     const keyboard::AudioLevels& levels);
  void AudioHorizontalBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                           const keyboard::AudioLevels& levels);
  void AudioAlternatingBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                            const keyboard::AudioLevels& levels);
  bool Dark(std::size_t column, std::size_t row) const;
  void FadeCell(std::size_t column, std::size_t row);
  void LightCell(std::size_t column, std::size_t row, const LightInfoRecord& settings,
                 const AudioLightRecord& audio, uint8_t huePosition);
  void PaintUnlitCell(std::size_t column, std::size_t row, const LightInfoRecord& settings,
                      const AudioLightRecord& audio, uint8_t huePosition);

  LightState& lights_;

  // Inputs from other threads.
  mutable std::mutex inputMutex_;
  std::vector<uint8_t> lightPositions_;   // guarded by inputMutex_
  std::vector<KeyEvent> pendingKeys_;     // guarded by inputMutex_: positions resolved to lights
  std::array<bool, keyboard::kLightCount> streamed_{};  // guarded by inputMutex_
  keyboard::KeyboardAudioInput audioInput_;
  LightEntries customColours_{keyboard::kLightCount};
  std::atomic<uint8_t> currentMode_{0};  // with beatRipple_, tells the audio feed when beats count
  std::atomic<bool> beatRipple_{false};
  std::atomic<bool> restartRequested_{false};

  // Preview thread only.
  int mode_ = -1;
  LightBytes colourIndex_{};
  LightBytes secondPhase_{};
  LightBytes reactive_{};  // 1 rising, 2 fading, 0 at rest
  keyboard::TravellingMasks masks_;
  uint8_t tickCounter_ = 0;
  uint8_t fillPosition_ = 0;
  CascadeProgress cascade_;
  uint8_t levelOffset_ = 0;  // mode 29's level offset (0-24)
  std::array<bool, keyboard::kColumns> held_{};
  uint32_t random_ = 1;
  RecordedEffectPlayer recorded_;
};

}  // namespace tavlin::lighting
