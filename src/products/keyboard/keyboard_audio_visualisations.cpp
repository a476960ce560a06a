// Mode 29: the keyboard shows the sound. Each pass takes the 25 levels fed since the last one and draws
// one of seven visualisations ("AudioMode"): bars, dots and rings lit in the foreground colour (or the
// hue wheel with "7ColorFlags") that fade over the background colour.
#include <algorithm>
#include <numeric>

#include "lighting/hue_wheel.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace tavlin::lighting {

using namespace keyboard;

namespace {

// Phases and colour indices wrap below this, so every hue position stays on the wheel.
constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr uint8_t kLevelOffsetLimit = static_cast<uint8_t>(kAudioLevelCount);
constexpr uint8_t kFullLevel = 255;
constexpr uint8_t kDarkBelow = 10;
constexpr uint8_t kDotDarkBelow = 5;
constexpr uint8_t kSoundDecayMode = 29;
constexpr uint8_t kRingDecayMode = 0;
constexpr uint8_t kRippleLight = 51;
constexpr uint8_t kRippleColourStep = 9;
constexpr int64_t kScale = 600;
constexpr std::size_t kLastColumn = kColumns - 1;

uint8_t Hue(std::size_t position) { return static_cast<uint8_t>(position % kHueWheelSize); }

// Positions off the matrix read as kNoLight instead of indexing past kLightMatrix.
uint8_t LightAt(std::size_t column, std::size_t row) {
  return column < kColumns && row < kRows ? kLightMatrix[column][row] : kNoLight;
}

// The six band values: sums of consecutive levels, each divided by 3.
std::array<int32_t, 6> Bands(const AudioLevels& levels, const std::array<std::size_t, 6>& sizes) {
  std::array<int32_t, 6> bands{};
  std::size_t first = 0;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    // The sizes must sum to at most 25; the two callers use 24 and 21 levels and ignore the rest.
    // Example: first-band levels 300 and 600 sum to 900, giving 300.
    const int64_t sum = std::accumulate(levels.begin() + static_cast<std::ptrdiff_t>(first),
                                        levels.begin() + static_cast<std::ptrdiff_t>(first + sizes[b]), int64_t{0});
    // Seven int32 levels can sum past the int32 range, so the quotient is clamped before
    // narrowing.
    bands[b] = static_cast<int32_t>(std::clamp<int64_t>(sum / 3, INT32_MIN, INT32_MAX));
    first += sizes[b];
  }
  return bands;
}

Rgb Foreground(const AudioLightRecord& audio) { return Rgb{audio.fgRed, audio.fgGreen, audio.fgBlue}; }
Rgb Background(const AudioLightRecord& audio) { return Rgb{audio.bkRed, audio.bkGreen, audio.bkBlue}; }

}  // namespace

void KeyboardLightEffects::StepAudio(const LightInfoRecord& settings, const AudioLightRecord& audio) {
  // Beats are drained every pass; any number of them due since the last pass seeds a single press
  // at light 51.
  if (audioInput_.TakeBeats() != 0) SeedKeyCell(kRippleLight, KeyAction::kPress);
  // Taking zeroes the store, so a pass with nothing newly fed draws level 0, which AudioValue
  // reads as silence (600).
  const AudioLevels levels = audioInput_.TakeLevels();
  uint8_t& phase = lights_.progress.phase;
  // The loudness rings step the phase themselves by a loudness-dependent amount; every other
  // visualisation advances it once here.
  if (audio.audioMode != kAudioLoudnessRings) phase = StepPhase(settings.direction, kWheelLimit, phase);
  switch (audio.audioMode) {
    case kAudioMirroredBars: return AudioMirroredBars(settings, audio, levels);
    case kAudioBeatRipple: return AudioBeatRipple(settings, audio);
    case kAudioLoudnessRings: return AudioLoudnessRings(settings, levels);
    case kAudioPeakDots: return AudioPeakDots(settings, audio, levels);
    case kAudioHorizontalBars: return AudioHorizontalBars(settings, audio, levels);
    case kAudioAlternatingBars: return AudioAlternatingBars(settings, audio, levels);
    default: return AudioVerticalBars(settings, audio, levels);  // 0, and any unknown mode
  }
}

// ---- cells -------------------------------------------------------------------------------------------

bool KeyboardLightEffects::Dark(std::size_t column, std::size_t row) const {
  const uint8_t light = LightAt(column, row);
  return light >= kLightCount || lights_.levels.Level(light) < kDarkBelow;
}

void KeyboardLightEffects::FadeCell(std::size_t column, std::size_t row) {
  const uint8_t light = LightAt(column, row);
  if (light < kLightCount) lights_.levels.DecayLevel(light, kSoundDecayMode);
}

void KeyboardLightEffects::LightCell(std::size_t column, std::size_t row, const LightInfoRecord& settings,
                                     const AudioLightRecord& audio, uint8_t huePosition) {
  const uint8_t light = LightAt(column, row);
  if (light >= kLightCount) return;
  // Full level first, so PaintUnlitCell finds the light not dark and gives it the foreground or
  // hue colour at full scale.
  lights_.levels.SetLevel(light, kFullLevel);
  PaintUnlitCell(column, row, settings, audio, huePosition);
}

void KeyboardLightEffects::PaintUnlitCell(std::size_t column, std::size_t row, const LightInfoRecord& settings,
                                          const AudioLightRecord& audio, uint8_t huePosition) {
  const uint8_t light = LightAt(column, row);
  if (light >= kLightCount) return;
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  // A light decayed below 10 shows the background at the set brightness; otherwise its colour is
  // dimmed by its current level, which gives the fading trail.
  if (Dark(column, row)) {
    lights_.entries.Set(light, LightEntry(Background(audio), brightness));
    return;
  }
  const Rgb colour = audio.multiColor != 0 ? HueColour(huePosition) : Foreground(audio);
  lights_.entries.Set(light, LightEntry(colour, ScaleBrightness(brightness, lights_.levels.Level(light))));
}

// ---- visualisations ------------------------------------------------------------------------------------

void KeyboardLightEffects::AudioVerticalBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                             const AudioLevels& levels) {
  uint8_t hue = lights_.progress.phase;
  for (std::size_t c = 0; c < kColumns; ++c) {
    // Each column's hue sits 10 wheel steps past the previous one, the first 10 past the phase.
    hue = Hue(hue + 10u);
    // Rows at or past top light: silence (600) gives 700 × 6 / 600 = 7, level 2000 gives 1, and
    // level 3000 gives -2, lighting every row.
    const int64_t top = FloorDiv((AudioValue(levels[c]) + 100) * 6, kScale);
    for (std::size_t r = 0; r < kRows; ++r) {
      // A cell decays only at row 0 or under a dark cell, so bars fade from the top down; row r -
      // 1 was already updated this pass, so the check sees its new level.
      if (r == 0 || Dark(c, r - 1)) FadeCell(c, r);
      if (static_cast<int64_t>(r) >= top) {
        LightCell(c, r, settings, audio, hue);
      } else {
        PaintUnlitCell(c, r, settings, audio, hue);
      }
    }
  }
}

void KeyboardLightEffects::AudioMirroredBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                             const AudioLevels& levels) {
  constexpr std::size_t kLeftColumns = 9;
  levelOffset_ = StepPhase(settings.direction, kLevelOffsetLimit, levelOffset_);
  std::size_t k = levelOffset_;
  for (std::size_t r = 0; r < kRows; ++r) {
    // Rows take every third level from the offset, wrapping at 25: offset 24 gives levels 2, 5, 8
    // and so on.
    k = (k + 3) % kAudioLevelCount;
    // Left columns light from leftEnd to column 8: level 2000 gives 100 × 12 / 600 = 2, lighting
    // columns 2 to 8, while silence gives 14 and lights none.
    const int64_t leftEnd = FloorDiv((CappedAudioValue(levels[k]) + 100) * 12, kScale);
    // The right half reads levels 1, 3, 5 and on by row and ignores the offset.
    const int64_t rightEnd = FloorDiv((CappedAudioValue(levels[2 * r + 1]) + 100) * 12, kScale);
    const auto hueOf = [&](std::size_t c) { return Hue(lights_.progress.phase + 7 * (c + 1)); };
    for (std::size_t c = 0; c < kLeftColumns; ++c) {
      if (c == 0 || Dark(c - 1, r)) FadeCell(c, r);
      const bool lit = static_cast<int64_t>(c) >= leftEnd;
      lit ? LightCell(c, r, settings, audio, hueOf(c)) : PaintUnlitCell(c, r, settings, audio, hueOf(c));
    }
    // Right to left, so Dark(c + 1, r) sees the neighbour as updated this pass; the unsigned loop
    // ends because kLeftColumns is above 0.
    for (std::size_t c = kLastColumn; c >= kLeftColumns; --c) {
      if (c >= kLastColumn - 1 || Dark(c + 1, r)) FadeCell(c, r);
      // Level 2000 gives 21 - 2 = 19, lighting columns 9 to 19, so both halves grow out from the
      // centre.
      const bool lit = static_cast<int64_t>(c) <= 21 - rightEnd;
      lit ? LightCell(c, r, settings, audio, hueOf(c)) : PaintUnlitCell(c, r, settings, audio, hueOf(c));
    }
  }
}

void KeyboardLightEffects::AudioBeatRipple(const LightInfoRecord& settings, const AudioLightRecord& audio) {
  MasksToLevels(settings);
  masks_.Propagate();
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  for (uint8_t light = 0; light < kLightCount; ++light) {
    lights_.levels.DecayLevel(light, kSoundDecayMode);
    // Each light's own colour index moves 9 wheel steps per pass in a fixed direction, independent
    // of settings.direction and of the phase.
    colourIndex_[light] = StepPhase(1, kWheelLimit, colourIndex_[light], kRippleColourStep);
    const uint8_t level = lights_.levels.Level(light);
    if (level < kDarkBelow) {
      lights_.entries.Set(light, LightEntry(Background(audio), brightness));
      continue;
    }
    const Rgb colour = audio.multiColor != 0 ? HueColour(colourIndex_[light]) : Foreground(audio);
    lights_.entries.Set(light, LightEntry(colour, ScaleBrightness(brightness, level)));
  }
}

void KeyboardLightEffects::AudioLoudnessRings(const LightInfoRecord& settings, const AudioLevels& levels) {
  int64_t total = 0;
  for (const int32_t level : levels) total += CappedAudioValue(level);
  // Twenty times the average capped value over 600: 25 silent levels total 15000, average 600,
  // giving 20; levels of 2000 give 0. Capped values are never negative, so neither is this.
  const int64_t quietness = FloorDiv(FloorDiv(total, kAudioLevelCount) * 20, kScale);
  // The phase runs faster the quieter it is; a step beyond the wheel is held to it.
  const auto step = static_cast<uint8_t>(std::clamp<int64_t>(quietness, 0, kWheelLimit - 1));
  uint8_t& phase = lights_.progress.phase;
  phase = StepPhase(settings.direction, kWheelLimit, phase, step);
  const uint8_t brightness = BrightnessForLevel(settings.brightness);
  for (std::size_t ring = 0; ring < kRingCount; ++ring) {
    // Rings below 20 - quietness light: silence lights none, and levels of 2000 light rings 0 to
    // 19.
    const bool lit = static_cast<int64_t>(ring) < 20 - quietness;
    const Rgb hue = HueColour(phase + 9 * (ring + 1));
    for (const uint8_t light : kRings[ring]) {
      if (light >= kLightCount || !InSweepOrder(light)) continue;
      Rgb colour = hue;
      if (lit) {
        lights_.levels.SetLevel(light, kFullLevel);
      } else {
        // An unlit ring keeps the colour it was last given and decays with mode 0 instead of
        // taking the new hue.
        colour = lights_.entries.Get(light).colour();
        lights_.levels.DecayLevel(light, kRingDecayMode);
      }
      lights_.entries.Set(light, LightEntry(colour, ScaleBrightness(brightness, lights_.levels.Level(light))));
    }
  }
}

void KeyboardLightEffects::AudioPeakDots(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                         const AudioLevels& levels) {
  constexpr std::size_t kBottomRow = kRows - 1;
  for (std::size_t c = 0; c < kColumns; ++c) {
    // Same scale as the vertical bars; the column reads level levelOffset_ + c + 1, wrapping at
    // 25, and levelOffset_ is not stepped here.
    const int64_t top = FloorDiv((AudioValue(levels[(levelOffset_ + c + 1) % kAudioLevelCount]) + 100) * 6, kScale);
    if (Dark(c, kBottomRow)) held_[c] = false;
    for (std::size_t r = 0; r < kRows; ++r) {
      const uint8_t above = r == 0 ? kNoLight : LightAt(c, r - 1);
      // Same top-down decay rule as the bars, but the light above counts as dark only below 5.
      if (r == 0 || above >= kLightCount || lights_.levels.Level(above) < kDotDarkBelow) FadeCell(c, r);
      const uint8_t light = LightAt(c, r);
      // Every cell is repainted each pass with its own colour index, which is not stepped here.
      if (light < kLightCount) PaintUnlitCell(c, r, settings, audio, colourIndex_[light]);
    }
    if (held_[c]) continue;
    // One dot per column: the next lights only once the column's bottom light is dark again.
    for (auto r = static_cast<std::size_t>(std::max<int64_t>(top, 0)); r < kRows; ++r) {
      const uint8_t light = LightAt(c, r);
      if (light >= kLightCount) continue;
      LightCell(c, r, settings, audio, colourIndex_[light]);
      held_[c] = true;
      break;
    }
  }
}

void KeyboardLightEffects::AudioHorizontalBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                               const AudioLevels& levels) {
  const std::array<int32_t, 6> bands = Bands(levels, {2, 3, 3, 4, 5, 7});
  for (std::size_t r = 0; r < kRows; ++r) {
    const int64_t value = CappedAudioValue(bands[kRows - 1 - r]);
    // Columns up to end light: a value of 0 gives 23 - 2300 / 600 = 20, lighting columns 0 to 20;
    // the cap 500 gives 0; silence gives 23 - 26 = -3 and lights none.
    const int64_t end = 23 - FloorDiv(23 * value + 2300, kScale);
    // Right to left, as in the mirrored bars, so each neighbour check sees this pass's level.
    for (std::size_t c = kLastColumn + 1; c-- > 0;) {
      if (c >= kLastColumn - 1 || Dark(c + 1, r)) FadeCell(c, r);
      const uint8_t hue = Hue(lights_.progress.phase + 3 * (c + 1));
      const bool lit = static_cast<int64_t>(c) <= end;
      lit ? LightCell(c, r, settings, audio, hue) : PaintUnlitCell(c, r, settings, audio, hue);
    }
  }
}

void KeyboardLightEffects::AudioAlternatingBars(const LightInfoRecord& settings, const AudioLightRecord& audio,
                                                const AudioLevels& levels) {
  // Bands of 2, 2, 3, 4, 5 and 5 levels use levels 0 to 20, and row r shows band r.
  const std::array<int32_t, 6> bands = Bands(levels, {2, 2, 3, 4, 5, 5});
  levelOffset_ = StepPhase(settings.direction, kLevelOffsetLimit, levelOffset_);
  for (std::size_t r = 0; r < kRows; ++r) {
    // Silence gives 23 × 600 / 600 = 23, and a band value of 2000 gives 0; louder bands reach
    // further.
    const int64_t reach = FloorDiv(23 * CappedAudioValue(bands[r]), kScale);
    uint8_t hue = lights_.progress.phase;
    const auto paint = [&](std::size_t c, bool lit) {
      lit ? LightCell(c, r, settings, audio, hue) : PaintUnlitCell(c, r, settings, audio, hue);
      // With multiColor the hue steps 2 only past cells left lit, so colours spread along the lit
      // bar and not across unlit cells.
      if (audio.multiColor != 0 && !Dark(c, r)) hue = Hue(hue + 2u);
    };
    if (r % 2 == 1) {
      // Odd rows grow from the right. Silence lights nothing: the bar ends left of column 0.
      for (std::size_t c = kLastColumn + 1; c-- > 0;) {
        if (c >= kLastColumn - 1 || Dark(c + 1, r)) FadeCell(c, r);
        paint(c, static_cast<int64_t>(c) <= 22 - reach);
      }
    } else {
      for (std::size_t c = 0; c < kColumns; ++c) {
        // Even rows light columns at or past reach, so louder bands light further toward column 0;
        // the first two columns always fade.
        if (c <= 1 || Dark(c - 1, r)) FadeCell(c, r);
        paint(c, static_cast<int64_t>(c) >= reach);
      }
    }
  }
}

}  // namespace tavlin::lighting
