// The headset's ten-band equaliser as the audio side drives it; the PipeWire filter chain is the
// real one, tests may give their own.
#pragma once

#include "audio/equaliser_bands.h"

namespace tavlin::audio {

class Equaliser {
 public:
  virtual ~Equaliser() = default;
  // Builds the filter chain with these settings; false when it cannot be had.
  virtual bool Start(const EqualiserSettings& settings) = 0;
  // Applies the settings to the running chain without rebuilding it (the switch and every gain);
  // false when nothing runs and a rebuild failed too.
  virtual bool Apply(const EqualiserSettings& settings) = 0;
};

}  // namespace tavlin::audio
