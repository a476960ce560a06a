// What the mouse page shows of its driver: the DPI stages with their DPI values, which stage is
// current and which enable checks may be used, the slider range, the report rate and the pointer
// settings kept in the profile.
#pragma once

#include <array>
#include <vector>

#include "profiles/profile_records.h"

namespace tavlin::devices {

struct MousePageState {
  static constexpr std::size_t kStages = 5;

  std::vector<profiles::DpiStageRecord> stages;  // as the profile has them (normally five)
  std::array<int, kStages> stageDpi{};           // each stage's X resolution in DPI
  std::array<bool, kStages> enableCheckUsable{};
  int currentStage = 0;
  int highestStep = 0;  // the sliders' range
  int highestDpi = 0;   // the edits' range
  profiles::MouseSystemRecord system;
  std::vector<profiles::KeyListEntry> keys;  // the key labels
};

}  // namespace tavlin::devices
