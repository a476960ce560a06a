/*
 * Runs the keyboard's light modes on the driver's light state, one Step at a time on the preview
 * thread. Other threads only hand in inputs: key events and the layout go under inputMutex_, sound
 * goes through audioInput_, and restart requests and mode flags go in atomics. Step takes these up
 * in a fixed order: restart if asked or if the mode changed, publish the beat-ripple flag, apply
 * queued keys, then run the mode's own step. Restart clears the per-mode state, turns every light
 * off and runs the mode's start. BuildFrame copies the stepped entries of the streamed lights into
 * the byte table sent to the keyboard.
 */
#include "products/keyboard/keyboard_light_effects.h"

#include <algorithm>

#include "lighting/base_light_effects.h"
#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "products/keyboard/keyboard_step_timing.h"

namespace tavlin::lighting {

using namespace keyboard;

namespace {

constexpr uint8_t kColourSpreadStep = 33;
constexpr std::size_t kColumnHueSpacing = 7;
constexpr std::size_t kBytesPerLight = 3;
// Key events kept for the next step; older ones give way.
constexpr std::size_t kMaxPendingKeys = 64;

}  // namespace

KeyboardLightEffects::KeyboardLightEffects(LightState& lights, std::span<const uint8_t> lightPositions)
    : lights_(lights) {
  // Sets both the position table and the default streamed set (every light under a position),
  // under inputMutex_.
  SetLightPositions(lightPositions);
}

// ---- pacing --------------------------------------------------------------------------------------------

std::chrono::milliseconds KeyboardLightEffects::StepPeriod(const LightInfoRecord& settings) {
  return keyboard::StepPeriod(settings.mode, settings.speed);
}

bool KeyboardLightEffects::IsStillMode(uint8_t mode) {
  // Static, fixed scheme, custom and off paint the same entries on every step, so the preview may
  // sleep until woken.
  return mode == kModeStatic || mode == kModeFixedScheme || mode == kModeCustom || mode == kModeOff;
}

// ---- inputs --------------------------------------------------------------------------------------------

void KeyboardLightEffects::TriggerKey(std::size_t position, KeyAction action) {
  std::lock_guard lock(inputMutex_);
  // The position is turned into its light now, under the lock, so a layout read before the next
  // step cannot move a queued press; positions past the table or with a light of kLightCount or
  // more are dropped.
  if (position >= lightPositions_.size() || lightPositions_[position] >= kLightCount) return;
  // While nobody looks the preview may not step for hours; typing meanwhile must not pile up.
  if (pendingKeys_.size() >= kMaxPendingKeys) pendingKeys_.erase(pendingKeys_.begin());
  pendingKeys_.push_back({lightPositions_[position], action});
}

void KeyboardLightEffects::FeedAudioLevels(std::span<const int32_t> levels) {
  // The beat ripple (sound mode 2) counts beats as the levels come; the other visualisations read the
  // levels when they step.
  audioInput_.FeedAudioLevels(levels, currentMode_.load() == kModeAudio && beatRipple_.load());
}

void KeyboardLightEffects::FeedAudioBands(std::span<const uint8_t> bands) { audioInput_.FeedAudioBands(bands); }

void KeyboardLightEffects::SetCustomColours(std::span<const Rgb> colours) {
  const std::size_t count = std::min(colours.size(), kLightCount);
  for (std::size_t i = 0; i < count; ++i) customColours_.Set(i, LightEntry(colours[i], 0));
}

void KeyboardLightEffects::SetCustomColour(std::size_t light, Rgb colour) {
  customColours_.Set(light, LightEntry(colour, 0));
}

void KeyboardLightEffects::SetLightPositions(std::span<const uint8_t> lightPositions) {
  std::lock_guard lock(inputMutex_);
  // Replacing the table also resets the streamed set to every light under a position, undoing any
  // narrowing; the engine wrapper therefore calls SetStreamedLights after this.
  lightPositions_.assign(lightPositions.begin(), lightPositions.end());
  streamed_.fill(false);
  for (const uint8_t light : lightPositions_) {
    if (light < kLightCount) streamed_[light] = true;
  }
}

void KeyboardLightEffects::SetStreamedLights(std::span<const uint8_t> keyLightMap) {
  std::lock_guard lock(inputMutex_);
  // Replaces the streamed set outright; entries of kNoKeyLight (255), or any other value not below
  // kLightCount, mark nothing.
  streamed_.fill(false);
  for (const uint8_t light : keyLightMap) {
    if (light < kLightCount) streamed_[light] = true;
  }
}

void KeyboardLightEffects::TakeKeyEvents(const LightInfoRecord& settings) {
  std::vector<KeyEvent> events;
  {
    std::lock_guard lock(inputMutex_);
    // Swapping takes the whole queue and leaves it empty, so the lock is not held while effects
    // start; presses arriving meanwhile wait for the next step.
    events.swap(pendingKeys_);
  }
  // Events are taken in every mode; the modes that do not react drop them in StartReactive, so
  // stale presses never carry into a later mode.
  for (const KeyEvent& event : events) StartReactive(event.light, event.action, settings.mode);
}

void KeyboardLightEffects::StartReactive(uint8_t light, KeyAction action, uint8_t mode) {
  switch (mode) {
    case kModeReactiveKeys:
    case kModeReactiveKeysToo:
      // Stores the action byte itself: press 1 marks the light rising, release 2 marks it fading.
      reactive_[light] = static_cast<uint8_t>(action);
      break;
    case kModeReactiveColour:
    case kModeRipple:
      // SeedKeyCell ignores releases, so only presses start a ripple.
      SeedKeyCell(light, action);
      break;
    default:
      break;
  }
}

// ---- frame ---------------------------------------------------------------------------------------------

void KeyboardLightEffects::BuildFrame(std::span<uint8_t> frame) const {
  // The whole frame is zeroed first, so lights that are not streamed and bytes past the last light
  // stay 0. For example, a 300-byte frame fills at most lights 0 to 99.
  std::fill(frame.begin(), frame.end(), uint8_t{0});
  const std::size_t count = std::min(kLightCount, frame.size() / kBytesPerLight);
  // streamed_ is guarded by inputMutex_, which this UI-thread call shares with the input setters.
  std::lock_guard lock(inputMutex_);
  for (std::size_t i = 0; i < count; ++i) {
    if (!streamed_[i]) continue;
    const LightEntry light = lights_.entries.Get(i);
    frame[kBytesPerLight * i] = ScaleBrightness(light.red, light.brightness);
    frame[kBytesPerLight * i + 1] = ScaleBrightness(light.green, light.brightness);
    frame[kBytesPerLight * i + 2] = ScaleBrightness(light.blue, light.brightness);
  }
}

std::vector<uint8_t> KeyboardLightEffects::Frame(std::size_t frameBytes) const {
  std::vector<uint8_t> frame(frameBytes);
  BuildFrame(frame);
  return frame;
}

// ---- stepping ------------------------------------------------------------------------------------------

void KeyboardLightEffects::Step(const LightInfoRecord& settings, const AudioLightRecord& audio, TickMs now) {
  // exchange clears the request even when the mode also changed, so both together cause one
  // restart; mode_ starts at -1, so the first Step always restarts. The restart runs before the
  // key events are taken, so a press queued at a mode change seeds the fresh state rather than
  // being wiped by the reset.
  if (restartRequested_.exchange(false) || settings.mode != mode_) Restart(settings);
  // Refreshed on every step so that FeedAudioLevels on the audio thread counts beats only while
  // visualisation 2 is shown.
  beatRipple_.store(audio.audioMode == kAudioBeatRipple);
  TakeKeyEvents(settings);
  RunModeStep(settings, audio, now);
}

void KeyboardLightEffects::Restart(const LightInfoRecord& settings) {
  mode_ = settings.mode;
  currentMode_.store(settings.mode);
  ResetEffectState();
  // Several modes paint only the keys of the sweep or of the rings; the other lights go dark rather than
  // keep the last mode's colours frozen.
  lights_.entries.AllOff();
  // Rain, twinkle, edge ripple and slow twinkle seed their own start; every other mode begins from
  // the spread colour indices.
  switch (settings.mode) {
    case kModeRain:
      StartRain();
      break;
    case kModeTwinkle:
      StartTwinkle();
      break;
    case kModeEdgeRipple:
      StartEdgeRipple();
      break;
    case kModeSlowTwinkle:
      StartSlowTwinkle();
      break;
    default:
      SpreadColours();
      break;
  }
}

void KeyboardLightEffects::RunModeStep(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                       TickMs now) {
  switch (settings.mode) {
    case kModeWave: return StepWave(settings);
    case kModeColumnPulse: return StepColumnPulse(settings);
    case kModeSweep: return StepSweep(settings);
    case kModeSpectrum: return StepSpectrum(lights_, settings);
    case kModeBreathing: return StepKeyboardBreathing(settings);
    case kModeStatic: return StepKeyboardStatic(settings);
    case kModeReactiveKeys:
    case kModeReactiveKeysToo: return StepReactiveKeys(settings);
    case kModeReactiveColour: return StepReactiveColour(settings);
    case kModeRipple: return StepRipple(settings);
    case kModeSparkle: return StepSparkle(settings);
    case kModeColourRun: return StepColourRun(settings);
    case kModeRowWave: return StepRowWave(settings);
    case kModeRain: return StepRain(settings);
    case kModeCascade: return StepCascade(settings);
    case kModeTwinkle: return StepTwinkle(settings, false);
    case kModeEdgeRipple: return StepEdgeRipple(settings);
    case kModeFixedScheme: return StepFixedScheme(settings);
    case kModeRings: return StepRings(settings);
    case kModeCustom: return StepCustom(settings);
    case kModeFill: return StepFill(settings);
    case kModeSlowTwinkle: return StepTwinkle(settings, true);
    case kModeBlink: return StepBlinkCycle(lights_, settings, now);
    case kModeSnake: return StepSnake(settings);
    case kModeBreathingFourColours: return StepBreathingFourColours(lights_, settings);
    case kModeBlinkFourColours: return StepBlinkFourColours(lights_, settings, now);
    case kModeOff: return LightsOff(lights_);
    case kModeAudio: return StepAudio(settings, audio);
    case kModeAudioColour: return StepAudioColour(settings);
    // Any mode without a case, for example 0, 19 or above 30, plays the recorded effect at the
    // settings' speed.
    default: return recorded_.PlayRecordedEffect(lights_, settings.speed, now);
  }
}

// ---- starts --------------------------------------------------------------------------------------------

void KeyboardLightEffects::ResetEffectState() {
  lights_.progress = EffectProgress{};
  tickCounter_ = 0;
  lights_.levels.ClearLevels();
  colourIndex_.fill(0);
  secondPhase_.fill(0);
  reactive_.fill(0);
  masks_.Clear();
  fillPosition_ = 0;
  cascade_ = CascadeProgress{};
  levelOffset_ = 0;
  // held_ restarts with every column marked true.
  held_.fill(true);
  audioInput_.ResetBeats();
}

void KeyboardLightEffects::SpreadColours() {
  for (std::size_t i = 0; i < kLightCount; ++i)
    colourIndex_[i] = static_cast<uint8_t>((kColourSpreadStep * (i + 1)) % kHueWheelSize);
}

// The rain starts one row below the grid in column 9.
void KeyboardLightEffects::StartRain() { masks_.SeedCell(9, 6); }

void KeyboardLightEffects::StartTwinkle() {
  for (std::size_t c = 0; c < kColumns; ++c) {
    for (const uint8_t light : kLightMatrix[c]) {
      if (light >= kLightCount) continue;
      // Light in column c gets that column's start level and hue 7c; for example, column 3 gets
      // hue 21. Cells holding kLightCount or more are empty and are skipped.
      lights_.levels.SetLevel(light, kTwinkleStart[c]);
      colourIndex_[light] = static_cast<uint8_t>(kColumnHueSpacing * c);
    }
  }
}

// The edge ripple starts at the top of column 1.
void KeyboardLightEffects::StartEdgeRipple() { masks_.SeedCell(1, 0); }

void KeyboardLightEffects::StartSlowTwinkle() {
  // Each column's cells start a little further along the pulse than the cell above.
  for (std::size_t c = 0; c < kColumns; ++c) {
    auto phase = static_cast<uint8_t>(kHueWheelSize - 8 * c);
    for (const uint8_t light : kColumnCells[c]) {
      // Each cell is 35 further back than the one above; when that byte subtraction wraps to a
      // value at or past the wheel size, the cell takes phase − 98 instead. The phase moves before
      // the empty-cell check, so empty cells still shift the cells below them.
      auto next = static_cast<uint8_t>(phase - 35);
      if (next >= kHueWheelSize) next = static_cast<uint8_t>(phase - 98);
      phase = next;
      if (light >= kLightCount) continue;
      secondPhase_[light] = phase;
      colourIndex_[light] = static_cast<uint8_t>(kColumnHueSpacing * c);
    }
  }
}

// ---- painting ------------------------------------------------------------------------------------------

Rgb KeyboardLightEffects::ModeColour(const LightInfoRecord& settings, uint8_t colourIndex) const {
  // A nonzero multiColor takes the light's own hue index; otherwise every light gets the settings'
  // fixed red, green and blue.
  return settings.multiColor != 0 ? HueColour(colourIndex) : Rgb{settings.red, settings.green, settings.blue};
}

void KeyboardLightEffects::PaintColumn(std::size_t column, LightEntry entry) {
  for (const uint8_t light : kLightMatrix[column]) {
    if (light < kLightCount) lights_.entries.Set(light, entry);
  }
}

void KeyboardLightEffects::PaintLevelled(uint8_t light, const LightInfoRecord& settings) {
  // The settings' brightness, mapped through BrightnessForLevel, is scaled by the light's level,
  // so a lower level dims the light below the set brightness.
  const uint8_t brightness = ScaleBrightness(BrightnessForLevel(settings.brightness), lights_.levels.Level(light));
  lights_.entries.Set(light, LightEntry(ModeColour(settings, colourIndex_[light]), brightness));
}

uint8_t KeyboardLightEffects::NextRandom(uint32_t bound) {
  // A small linear congruential sequence: sparkles need variety, not quality.
  random_ = random_ * 1103515245u + 12345u;
  return static_cast<uint8_t>((random_ >> 16) % bound);
}

// ---- ripple masks --------------------------------------------------------------------------------------

void KeyboardLightEffects::MasksToLevels(const LightInfoRecord& settings) {
  for (std::size_t column = 0; column < kColumns; ++column) {
    const uint8_t bits = masks_.ColumnBits(column);
    for (std::size_t row = 0; row < kRows; ++row) {
      const uint8_t light = kLightMatrix[column][row];
      // Each set bit of a column's mask lights its row at full level 255. In multicolour mode the
      // lit cell also takes a fresh random hue on each step.
      if ((bits & (1u << row)) == 0 || light >= kLightCount) continue;
      lights_.levels.SetLevel(light, 255);
      if (settings.multiColor != 0) colourIndex_[light] = NextRandom(kHueWheelSize);
    }
  }
}

void KeyboardLightEffects::SeedKeyCell(uint8_t light, KeyAction action) {
  if (action != KeyAction::kPress) return;
  for (std::size_t column = 0; column < kColumns; ++column) {
    for (std::size_t row = 0; row < kRows; ++row) {
      // The first matrix cell holding the light is seeded; a light that appears in no cell seeds
      // nothing.
      if (kLightMatrix[column][row] != light) continue;
      masks_.SeedCell(column, static_cast<uint8_t>(row));
      return;
    }
  }
}

}  // namespace tavlin::lighting
