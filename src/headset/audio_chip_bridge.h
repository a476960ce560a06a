// The program's side of the audio chip: picks the output and input devices the headset's settings go
// to, reads what each can do, and speaks the property convention (text back from a get, a 32-bit
// integer or float in the first four bytes of a set, the channel in the parameter). Without a
// library every call fails and the features read as absent. UI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headset/audio_chip_library.h"

namespace tavlin::headset {

class AudioChipBridge {
 public:
  // The message shown when the feature list is shorter than the program reads.
  static constexpr const char* kFeatureListMessage = "UpdateAPOAvailable failed!";
  // Items the feature list must have; features 1, 2 and 3 are items 0, 4 and 6.
  static constexpr std::size_t kFeatureItems = 7;

  explicit AudioChipBridge(std::unique_ptr<AudioChipLibrary> library);

  bool HasLibrary() const { return library_ != nullptr; }
  AudioChipLibrary* library() { return library_.get(); }

  // Picks the devices: the first active headphones output (kinds 1, 12, 7, 4 in that order of
  // preference) and the first microphone input (kind 2); then reads the feature values of the input
  // and of the output. Messages for the user are appended to `messages`. A record not found stays
  // all zero.
  void ChooseDevices(std::vector<std::string>& messages);
  const AudioDeviceRecord& output() const { return output_; }
  const AudioDeviceRecord& input() const { return input_; }
  const AudioDeviceRecord& device(AudioFlow flow) const { return flow == AudioFlow::Output ? output_ : input_; }
  // Whether feature value 1 of the flow's device has the bit.
  bool Supports(AudioFlow flow, int32_t featureBit) const;

  // The property helpers. A get gives nullopt when the call fails or the text is no number; a set
  // gives the library's status (0 success).
  std::optional<int> GetInt(AudioFlow flow, std::string_view property, const PropertyParameter* parameter = nullptr);
  std::optional<double> GetFloat(AudioFlow flow, std::string_view property,
                                 const PropertyParameter* parameter = nullptr);
  int SetInt(AudioFlow flow, std::string_view property, int32_t value, const PropertyParameter* parameter = nullptr);
  int SetFloat(AudioFlow flow, std::string_view property, float value, const PropertyParameter* parameter = nullptr);

  // A channel parameter: -1 the master channel, 0 or 1 one channel.
  static PropertyParameter Channel(int32_t channel);
  // The surround switch's parameter record.
  static PropertyParameter SurroundRecord();
  // Feature values 1..3 from the feature list text; nullopt with fewer than seven items.
  static std::optional<std::array<int32_t, 3>> ParseFeatures(std::string_view text);

 private:
  // The text a successful get left in the buffer, NUL-terminated whatever the library wrote.
  std::optional<std::string> GetText(AudioFlow flow, std::string_view property, const PropertyParameter* parameter);
  int SetBytes(AudioFlow flow, std::string_view property, const void* bytes, const PropertyParameter* parameter);
  AudioDeviceRecord PickOutput();
  AudioDeviceRecord PickInput();
  void ReadFeatures(AudioFlow flow, std::vector<std::string>& messages);

  std::unique_ptr<AudioChipLibrary> library_;
  AudioDeviceRecord output_;
  AudioDeviceRecord input_;
};

}  // namespace tavlin::headset
