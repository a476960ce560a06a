// The headset's audio chip as the simulator has it: one headphone output and one microphone input,
// every property the program uses, and the feature lists. A get of a property never set fails, as
// on a fresh chip, so start-up writes its defaults. Tests tell it to fail calls, to report no
// devices or fewer features, and read back what was set.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "headset/audio_chip_library.h"

namespace tavlin::headset {

class SimulatedAudioChip final : public AudioChipLibrary {
 public:
  // The identifiers of the two devices the chip reports.
  static constexpr int32_t kOutputId = 1;
  static constexpr int32_t kInputId = 2;

  // One property set as the chip received it.
  struct SetRecord {
    AudioFlow flow;
    std::string property;
    int32_t intValue;  // the first four bytes read as an integer
    float floatValue;  // the same bytes read as a float
    std::vector<int32_t> parameter;
  };

  SimulatedAudioChip();

  int ConfLibInit() override { return initResult_; }
  void CreateDeviceList() override {}
  int32_t GetDeviceCount(AudioFlow flow) override;
  AudioDeviceRecord GetDeviceById(AudioFlow flow, int32_t index) override;
  int PropertyControl(const AudioDeviceRecord& device, std::string_view property, PropertyBuffer& value,
                      const PropertyParameter* parameter, PropertyOp op) override;

  // ---- what tests and the simulator set up ------------------------------------------------------
  // The settings a headset leaves the factory with: microphone at 80 %, monitoring at 30 %, both on,
  // equaliser and voice changer off. A chip without them (the default) has nothing set yet.
  void LoadFactorySettings();
  void SetInitResult(int result) { initResult_ = result; }
  void SetDevices(AudioFlow flow, std::vector<AudioDeviceRecord> devices);
  // The "GetSupportFeature" text of a flow's devices.
  void SetFeatureText(AudioFlow flow, std::string text);
  // The value text a get returns.
  void SetValue(AudioFlow flow, const std::string& property, std::string text);
  // Every call of this operation on the property fails (both operations when `op` is empty).
  void FailProperty(const std::string& property, std::optional<PropertyOp> op = std::nullopt);
  // Every property call fails.
  void FailAll(bool fail) { failAll_ = fail; }

  // ---- what tests read back ---------------------------------------------------------------------
  // The value text the chip holds; nullopt when never set.
  std::optional<std::string> Value(AudioFlow flow, const std::string& property) const;
  std::optional<int> IntValue(AudioFlow flow, const std::string& property) const;
  std::optional<double> FloatValue(AudioFlow flow, const std::string& property) const;
  const std::vector<SetRecord>& Sets() const { return sets_; }
  void ClearSets() { sets_.clear(); }

 private:
  std::optional<AudioFlow> FlowOf(const AudioDeviceRecord& device) const;
  bool Fails(std::string_view property, PropertyOp op) const;

  int initResult_ = 0;
  std::map<AudioFlow, std::vector<AudioDeviceRecord>> devices_;
  std::map<std::pair<AudioFlow, std::string>, std::string> values_;
  std::set<std::pair<std::string, int>> failing_;  // property, operation (-1 both)
  bool failAll_ = false;
  std::vector<SetRecord> sets_;
};

}  // namespace tavlin::headset
