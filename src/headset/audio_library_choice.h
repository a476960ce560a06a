// Which audio side the headset gets: the Linux one users have, or the simulated chip (--simulate and
// tests). Chosen once at start-up, before any headset arrives.
#pragma once

#include <memory>

#include "headset/audio_chip_library.h"

namespace tavlin::headset {

// None: no audio library at all (a computer where the audio side cannot be had).
enum class AudioSide { Linux, Simulated, None };

void ChooseAudioSide(AudioSide side);
AudioSide ChosenAudioSide();
// A library of the chosen side; null when that side has none (the features then stay off).
std::unique_ptr<AudioChipLibrary> MakeAudioLibrary();

}  // namespace tavlin::headset
