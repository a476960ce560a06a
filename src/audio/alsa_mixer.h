// MixerControls over a sound card's ALSA simple mixer ("hw:N").
#pragma once

#include <memory>

#include "audio/mixer_controls.h"

namespace tavlin::audio {

// Null when the card's mixer cannot be opened.
std::unique_ptr<MixerControls> OpenAlsaMixer(int card);

}  // namespace tavlin::audio
