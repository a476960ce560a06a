// Plays the light list: one entry per light that gives single lights their own small effect
// (breathing, steady, blinking, colour cycle, off) on top of whatever the light mode drew. The
// preview thread applies it after every pass; the UI thread replaces it when a profile is loaded.
// The light-list lock covers the whole pass and the replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "lighting/light_clock.h"
#include "lighting/light_entries.h"
#include "profiles/profile_records.h"

namespace tavlin::lighting {

using profiles::LightModeEntry;

// What a light-list entry does, by its mode byte. Other modes leave the light as the mode drew it.
enum class LightListMode : uint8_t {
  kBreathing = 0,  // only entries present in the profile
  kSteady = 1,
  kBlinking = 2,
  kColourCycle = 3,  // only entries present in the profile
  kOff = 4,
};

class LightListPlayer {
 public:
  // Whether a list gives any light an effect that changes from pass to pass.
  static bool Animates(const std::vector<LightModeEntry>& entries);

  // UI thread: a new list (entry i belongs to light i; entries past the largest light count
  // are dropped), and every light's effect starts from the beginning with a first pass.
  void ReplaceList(std::vector<LightModeEntry> entries, LightEntries& lights, TickMs now);

  // Preview thread: one pass over the list, after the light mode's own step.
  void ApplyLightList(LightEntries& lights, TickMs now);

  std::size_t EntryCount() const;

 private:
  // Where each light's effect stands.
  struct Progress {
    uint8_t breathPosition = 0;
    uint8_t breathColour = 0;
    bool blinkOn = false;
    TickMs lastBlinkToggle = 0;
    uint32_t blinkPeriodMs = 0;
    uint8_t blinkColour = 0;
    uint8_t cyclePasses = 0;
    uint8_t cyclePeriod = 0;
    uint8_t cycleColour = 0;
  };

  void InitLightList(LightEntries& lights, TickMs now);
  void BreathingPass(LightEntries& lights);
  void SteadyPass(LightEntries& lights);
  void ColourCyclePass(LightEntries& lights);
  void BlinkingPass(LightEntries& lights, TickMs now);
  void OffPass(LightEntries& lights);

  mutable std::mutex lightListLock_;
  std::vector<LightModeEntry> entries_;  // guarded by lightListLock_
  std::vector<Progress> progress_;       // guarded by lightListLock_
};

}  // namespace tavlin::lighting
