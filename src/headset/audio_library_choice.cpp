#include "headset/audio_library_choice.h"

#include <atomic>

#include "headset/simulated_audio_chip.h"

namespace tavlin::headset {

namespace {
std::atomic<AudioSide> chosen{AudioSide::Linux};
}  // namespace

void ChooseAudioSide(AudioSide side) { chosen.store(side); }

AudioSide ChosenAudioSide() { return chosen.load(); }

std::unique_ptr<AudioChipLibrary> MakeAudioLibrary() {
  if (ChosenAudioSide() == AudioSide::Simulated) return std::make_unique<SimulatedAudioChip>();
  return MakeLinuxAudioLibrary();
}

}  // namespace tavlin::headset
