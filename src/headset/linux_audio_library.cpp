#include "headset/audio_chip_library.h"

namespace tavlin::headset {

// Until the ALSA and PipeWire side is in place there is no audio library on Linux: the headset's
// sound features stay off.
std::unique_ptr<AudioChipLibrary> MakeLinuxAudioLibrary() { return nullptr; }

}  // namespace tavlin::headset
