// The headset equaliser's ten bands: the one table of centre frequencies and the value → gain rule.
//
// | band ("EQ_Slider" n) | 1  | 2  | 3   | 4   | 5   | 6    | 7    | 8    | 9    | 10    |
// | centre (Hz)          | 31 | 62 | 125 | 250 | 500 | 1000 | 2000 | 4000 | 8000 | 16000 |
//
// Each band is a peaking filter of one octave (Q 1.41) at its centre. A band value v is a gain of
// v dB at the centre (the built-in presets span −13 … 18), held to ±kMaxGainDb.
#pragma once

#include <array>
#include <string>

namespace tavlin::audio {

inline constexpr int kBandCount = 10;
inline constexpr std::array<float, kBandCount> kBandCentresHz = {31.f,   62.f,   125.f,  250.f,  500.f,
                                                                  1000.f, 2000.f, 4000.f, 8000.f, 16000.f};
inline constexpr float kBandQ = 1.41f;
inline constexpr float kDbPerValue = 1.0f;
inline constexpr float kMaxGainDb = 24.0f;

float GainDbOfValue(int value);

// The equaliser's switch and band values, as last set.
struct EqualiserSettings {
  bool enabled = false;
  std::array<int, kBandCount> values{};
};

// The gain each band applies now: its value's gain when enabled, 0 dB (no change) when not.
float AppliedGainDb(const EqualiserSettings& settings, int band);

// The filter node of band i (0-based) inside the chain, and its gain control ("band3:Gain").
std::string BandNodeName(int band);
std::string BandGainControl(int band);

}  // namespace tavlin::audio
