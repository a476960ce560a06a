/*
 * Keeps the process-wide audio side choice in an atomic and builds a library for it: none, a
 * simulated chip loaded with its factory settings, or the Linux library.
 */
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
  if (ChosenAudioSide() == AudioSide::None) return nullptr;
  if (ChosenAudioSide() == AudioSide::Simulated) {
    auto chip = std::make_unique<SimulatedAudioChip>();
    chip->LoadFactorySettings();
    return chip;
  }
  return MakeLinuxAudioLibrary();
}

}  // namespace tavlin::headset
