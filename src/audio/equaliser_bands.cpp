/*
 * Maps band values to gains in dB, clamped to ±kMaxGainDb, and gives each band's node name and
 * gain control name.
 */
#include "audio/equaliser_bands.h"

#include <algorithm>

namespace tavlin::audio {

float GainDbOfValue(int value) {
  return std::clamp(static_cast<float>(value) * kDbPerValue, -kMaxGainDb, kMaxGainDb);
}

float AppliedGainDb(const EqualiserSettings& settings, int band) {
  if (!settings.enabled || band < 0 || band >= kBandCount) return 0.0f;
  return GainDbOfValue(settings.values[static_cast<size_t>(band)]);
}

// Names count from 1: band 0 is "band1", and band 2's control is "band3:Gain".
std::string BandNodeName(int band) { return "band" + std::to_string(band + 1); }

std::string BandGainControl(int band) { return BandNodeName(band) + ":Gain"; }

}  // namespace tavlin::audio
