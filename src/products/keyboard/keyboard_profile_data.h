// The keyboard's device document: repeat, polling and lock flags ("SystemStages") and the custom
// per-key lighting groups ("CustomLightMode").
#pragma once

#include <cstdint>
#include <vector>

#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {

class CKeyboardProfiledata : public CBasicProfiledata {
 public:
  // The largest custom lighting group a profile is addressed with (groups live on the keyboard at
  // group × 512, so a byte covers every group it can hold).
  static constexpr int kMaxCustomGroup = 255;
  // More keys than any keyboard table holds (512 bytes of key positions).
  static constexpr int kMaxKeyColours = 512;

  // "SystemStages"; all zero when it is missing.
  KeyboardSystemRecord GetKeyboardSystem();
  void SetKeyboardSystem(const KeyboardSystemRecord& record);
  void SetKeyboardSystem(uint32_t w0, uint32_t w1, uint32_t w2);

  // The colours of keys 0..keyCount-1 of a custom group. A missing key is written into the
  // document as all zeros and read as zeros. An invalid group or count gives an empty list.
  std::vector<KeyColour> GetKeyColours(int group, int keyCount);
  void SetKeyColours(int group, const std::vector<KeyColour>& colours);

  // "CustomLightMode"."CustomLightModeGroupIndex"; 0 when missing.
  int GetCustomGroupIndex();
  void SetCustomGroupIndex(int index);

 private:
  KeyboardSystemRecord system_;
  std::vector<KeyColour> groupColours_;
  int customGroupIndex_ = 0;
};

}  // namespace tavlin::profiles
