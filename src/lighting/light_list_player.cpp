/*
 * Plays the light list over what the light mode drew, with one entry and one Progress record per
 * light index. ReplaceList swaps in a new list and fresh Progress records under the light-list
 * lock and runs a first pass through InitLightList. ApplyLightList then runs all five mode passes
 * under that same lock on every call. Each pass writes only entries of its own mode, so each light
 * is written by at most one pass, and lights past the list keep the mode's colours.
 */
#include "lighting/light_list_player.h"

#include <algorithm>
#include <utility>

#include "lighting/hue_wheel.h"
#include "lighting/light_levels.h"
#include "lighting/light_tables.h"
#include "lighting/phase_step.h"

namespace tavlin::lighting {

// Blinking counts whether or not the entry is present, while breathing and colour cycle count only
// when present; steady, off and unknown modes never count, and an empty list gives false.
bool LightListPlayer::Animates(const std::vector<LightModeEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const LightModeEntry& entry) {
    const auto mode = static_cast<LightListMode>(entry.mode);
    if (mode == LightListMode::kBlinking) return true;
    return entry.present != 0 && (mode == LightListMode::kBreathing || mode == LightListMode::kColourCycle);
  });
}

namespace {

constexpr uint8_t kWheelLimit = static_cast<uint8_t>(kHueWheelSize);
constexpr unsigned kBreathLength = static_cast<unsigned>(kBreathingLength);
// Every breathing pass moves at least this far, so speed 0 still advances.
constexpr unsigned kBreathMinimumStride = 4;
constexpr uint8_t kBlinkColourStep = 14;

bool Is(const LightModeEntry& entry, LightListMode mode) { return entry.mode == static_cast<uint8_t>(mode); }

Rgb EntryColour(const LightModeEntry& entry) { return Rgb{entry.red, entry.green, entry.blue}; }

}  // namespace

void LightListPlayer::ReplaceList(std::vector<LightModeEntry> entries, LightEntries& lights, TickMs now) {
  if (entries.size() > kMaxLights) entries.resize(kMaxLights);
  std::lock_guard lock(lightListLock_);
  entries_ = std::move(entries);
  // progress_ gets the same length as entries_, which every pass relies on when it indexes both
  // with i; the default records make each effect start over.
  progress_.assign(entries_.size(), Progress{});
  InitLightList(lights, now);
}

std::size_t LightListPlayer::EntryCount() const {
  std::lock_guard lock(lightListLock_);
  return entries_.size();
}

// Runs with the lock already held by ReplaceList. Speed 2, for example, gives a blink half-period
// of 4 × 200 = 800 ms and a colour step every 4 passes; steady and off entries are first drawn by
// the next ApplyLightList.
void LightListPlayer::InitLightList(LightEntries& lights, TickMs now) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Progress& progress = progress_[i];
    progress.blinkPeriodMs = BlinkPeriodMs(entries_[i].speed);
    progress.cyclePeriod = PassPeriod(entries_[i].speed);
  }
  BreathingPass(lights);
  BlinkingPass(lights, now);
  ColourCyclePass(lights);
}

void LightListPlayer::ApplyLightList(LightEntries& lights, TickMs now) {
  std::lock_guard lock(lightListLock_);
  BreathingPass(lights);
  SteadyPass(lights);
  ColourCyclePass(lights);
  BlinkingPass(lights, now);
  OffPass(lights);
}

void LightListPlayer::BreathingPass(LightEntries& lights) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const LightModeEntry& entry = entries_[i];
    if (!Is(entry, LightListMode::kBreathing) || entry.present == 0) continue;
    Progress& progress = progress_[i];
    // Summed as unsigned so a large speed cannot wrap the byte. Speed 0 moves 4 positions per pass
    // (4, 8 … 124), and then 128 reaches the length, so one breath takes 32 passes; a speed of 124
    // or more restarts the breath and steps the colour on every pass.
    const unsigned position = progress.breathPosition + entry.speed + kBreathMinimumStride;
    if (position >= kBreathLength) {
      // A new breath, and with several colours the next colour of the wheel.
      progress.breathPosition = 0;
      progress.breathColour = StepPhase(1, kWheelLimit, progress.breathColour);
    } else {
      progress.breathPosition = static_cast<uint8_t>(position);
    }
    const Rgb colour = entry.multiColor != 0 ? HueColour(progress.breathColour) : EntryColour(entry);
    // A breath restarted at position 0 takes curve value 0, so each breath begins dark.
    const uint8_t brightness =
        ScaleBrightness(BreathingCurve(progress.breathPosition), BrightnessForLevel(entry.brightness));
    lights.Set(i, LightEntry(colour, brightness));
  }
}

void LightListPlayer::SteadyPass(LightEntries& lights) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const LightModeEntry& entry = entries_[i];
    if (Is(entry, LightListMode::kSteady))
      lights.Set(i, LightEntry(EntryColour(entry), BrightnessForLevel(entry.brightness)));
  }
}

void LightListPlayer::ColourCyclePass(LightEntries& lights) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const LightModeEntry& entry = entries_[i];
    if (!Is(entry, LightListMode::kColourCycle) || entry.present == 0) continue;
    Progress& progress = progress_[i];
    ++progress.cyclePasses;
    // With period 4, passes 1-3 hold the colour and the 4th steps it and restarts the count; a
    // period of 0 or 1 steps the colour on every pass.
    if (progress.cyclePasses >= progress.cyclePeriod) {
      progress.cyclePasses = 0;
      progress.cycleColour = StepPhase(1, kWheelLimit, progress.cycleColour);
    }
    lights.Set(i, LightEntry(HueColour(progress.cycleColour), BrightnessForLevel(entry.brightness)));
  }
}

void LightListPlayer::BlinkingPass(LightEntries& lights, TickMs now) {
  // Every entry keeps its blink time, whatever its mode; only blinking entries show it.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Progress& progress = progress_[i];
    // A toggle also moves the blink colour 14 places; a step that would reach the wheel size lands
    // on 0 instead of carrying the remainder.
    if (ElapsedMs(progress.lastBlinkToggle, now) >= progress.blinkPeriodMs) {
      progress.blinkOn = !progress.blinkOn;
      progress.lastBlinkToggle = now;
      progress.blinkColour = StepPhase(1, kWheelLimit, progress.blinkColour, kBlinkColourStep);
    }
    const LightModeEntry& entry = entries_[i];
    // Blinking ignores the present flag, unlike breathing and colour cycle.
    if (!Is(entry, LightListMode::kBlinking)) continue;
    if (!progress.blinkOn) {
      lights.Set(i, kLightOff);
      continue;
    }
    const Rgb colour = entry.multiColor != 0 ? HueColour(progress.blinkColour) : EntryColour(entry);
    lights.Set(i, LightEntry(colour, BrightnessForLevel(entry.brightness)));
  }
}

void LightListPlayer::OffPass(LightEntries& lights) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (Is(entries_[i], LightListMode::kOff)) lights.Set(i, kLightOff);
  }
}

}  // namespace tavlin::lighting
