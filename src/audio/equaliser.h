// The headset's ten-band equaliser as the audio side drives it; the PipeWire filter chain is the
// real one, tests may give their own.
#pragma once

#include <functional>

#include "audio/equaliser_bands.h"

namespace tavlin::audio {

class Equaliser {
 public:
  virtual ~Equaliser() = default;
  // Builds the filter chain with these settings; false when it cannot be had now. A chain whose
  // sink or server is not there yet may still come up later (Running says when).
  virtual bool Start(const EqualiserSettings& settings) = 0;
  // Applies the settings to the running chain without rebuilding it (the switch and every gain);
  // false when nothing runs now (a chain that comes up later starts from these settings).
  virtual bool Apply(const EqualiserSettings& settings) = 0;
  // Whether the chain runs now.
  virtual bool Running() const = 0;
  // `changed` runs (on the equaliser's own thread) whenever Running changes on its own; set before Start.
  virtual void SetRunningHandler(std::function<void()> /*changed*/) {}
};

}  // namespace tavlin::audio
