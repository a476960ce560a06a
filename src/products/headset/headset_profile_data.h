// The headset's device document: microphone, monitoring, voice changer and equaliser choice
// ("SystemSetStages"), the built-in equaliser presets ("EQHzValueInfo") and the user's named
// presets ("CustomEQNameInfo", "CustomEQHzValueInfo").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {

class CVi6533Profiledata : public CBasicProfiledata {
 public:
  static constexpr int kBandCount = 10;
  static constexpr int kBuiltInPresetCount = 12;
  // The equaliser type that means "the selected user preset applies".
  static constexpr int kUserPresetEqType = 13;
  static constexpr int kMaxUserPresets = 20;

  // The "EQHzValueInfo" element an equaliser type addresses: 1..12 themselves, 13 none (the user
  // preset applies), anything else preset 1.
  static std::optional<int> PresetIndexForEqType(int eqType);

  // "SystemSetStages"; all zero when missing.
  HeadsetSystemRecord GetHeadsetSystem();
  void SetHeadsetSystem(const HeadsetSystemRecord& record);

  // The ten bands of the preset the type addresses. A band that is missing is written into the
  // document as {"value": 0} and read as 0. Type 13 reads as an empty list and writes nothing.
  std::vector<int> GetPresetBands(int eqType);
  // Writes the first ten values; type 13 writes nothing.
  void SetPresetBands(int eqType, const std::vector<int>& bands);

  // User presets, by position 0..kMaxUserPresets-1. A position outside reads as ten zeros and
  // writes nothing. Missing bands are completed as for the built-in presets.
  std::vector<int> GetUserPresetBands(int index);
  void SetUserPresetBands(int index, const std::vector<int>& bands);
  // "CustomEQNameInfo" in order (empty when missing); a name of the wrong type reads as "".
  std::vector<std::string> GetUserPresetNames();
  // Replaces "CustomEQNameInfo" by one {"Name"} object per name.
  void SetUserPresetNames(const std::vector<std::string>& names);
  // Removes the preset's name and bands together, so every later preset keeps its own bands.
  void RemoveUserPreset(int index);

  // The bands last read or written.
  const std::vector<int>& GetBandValues() const { return bands_; }

 private:
  std::vector<int> ReadBands(const char* key, int index);
  void WriteBands(const char* key, int index, const std::vector<int>& bands);

  HeadsetSystemRecord system_;
  std::vector<int> bands_;
};

}  // namespace tavlin::profiles
