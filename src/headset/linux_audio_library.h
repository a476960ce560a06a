// The headset's audio side on Linux: the microphone and monitoring properties on the headset's USB
// sound card's mixer controls, the equaliser as a PipeWire filter chain in front of its output.
//
// Offered features: microphone and monitoring (when the card has the controls) and the equaliser
// (when the chain runs). Not offered: surround, room effects, the voice changer and noise
// cancellation, so the pages disable them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "audio/equaliser.h"
#include "audio/equaliser_state_saver.h"
#include "audio/mixer_controls.h"
#include "headset/audio_chip_library.h"

namespace tavlin::headset {

// What the library is made of, looked up again by every CreateDeviceList (a headset plugged in
// later, or under another card number, is found then).
struct LinuxAudioParts {
  std::function<std::optional<int>()> findCard;
  std::function<std::unique_ptr<audio::MixerControls>(int card)> openMixer;
  std::function<std::unique_ptr<audio::Equaliser>(int card)> makeEqualiser;
  // Where the equaliser's switch and bands are kept between runs; none when empty.
  std::filesystem::path equaliserStateFile;
};

class LinuxAudioLibrary final : public AudioChipLibrary {
 public:
  static constexpr int32_t kOutputId = 1;
  static constexpr int32_t kInputId = 2;
  static constexpr int kFailed = -1;

  // Starts from the equaliser values kept by the last run; keeps each change shortly after it
  // (and what is pending when it goes).
  explicit LinuxAudioLibrary(LinuxAudioParts parts);
  ~LinuxAudioLibrary() override;
  LinuxAudioLibrary(const LinuxAudioLibrary&) = delete;
  LinuxAudioLibrary& operator=(const LinuxAudioLibrary&) = delete;

  int ConfLibInit() override;
  void CreateDeviceList() override;
  int32_t GetDeviceCount(AudioFlow flow) override;
  AudioDeviceRecord GetDeviceById(AudioFlow flow, int32_t index) override;
  int PropertyControl(const AudioDeviceRecord& device, std::string_view property, PropertyBuffer& value,
                      const PropertyParameter* parameter, PropertyOp op) override;
  void SetChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }

 private:
  int32_t InputFeatures();
  int32_t OutputFeatures() const;
  int OutputProperty(std::string_view property, PropertyBuffer& value, PropertyOp op);
  int InputProperty(std::string_view property, PropertyBuffer& value, PropertyOp op);
  bool EqualiserRunning() const { return equaliser_ && equaliser_->Running(); }

  LinuxAudioParts parts_;
  bool present_ = false;
  std::unique_ptr<audio::MixerControls> mixer_;
  std::unique_ptr<audio::Equaliser> equaliser_;
  // The last values set, kept across rebuilds of the chain and, in the state file, across runs.
  audio::EqualiserSettings equaliserSettings_;
  std::unique_ptr<audio::EqualiserStateSaver> saver_;
  std::function<void()> changed_;
};

}  // namespace tavlin::headset
