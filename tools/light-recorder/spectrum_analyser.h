#pragma once

// The companion's sound analysis: the mono mix of what the default output plays, cut into windows of
// 2048 samples at 48 kHz (42.7 ms) every 1024 samples (a frame each 21.3 ms, about 47 a second), each
// weighted with a periodic Hann window and transformed with FFTW.
//
// Spectrum frame: value i (0-499) is the amplitude of FFT bin i + 1, centred on (i + 1) x 23.4375 Hz
// (23 Hz to 11.7 kHz, linear), in 16-bit sample units: a full-scale sine reads 32767 in its bin. The
// program's keyboard levels add the frame-to-frame change of four neighbouring values (groups of five,
// 117 Hz each, so the keyboard sees 23 Hz - 2.9 kHz, where the beat and the voice are); a loud passage of
// music moves its bins by thousands, which the keyboard's visualisations show as loud (2000 and more).
//
// Band values: 0-2 the style colour (red, green, blue levels 0-9 scaled to 0-255) dimmed with the overall
// loudness, so the keyboard's band mode shows the chosen colour pulsing with the sound; 3-5 the loudness
// of bass (23-250 Hz), middle (250-4000 Hz) and treble (4-11.7 kHz). Loudness maps -60..0 dBFS to 0..255.
//
// Silence costs nothing downstream: a hop whose peak stays below -72 dBFS makes no frame at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tavlin::recorder {

struct SpectrumResult {
  std::array<int32_t, 500> values{};
  std::array<uint8_t, 6> bands{};
};

class SpectrumAnalyser {
 public:
  static constexpr std::size_t kWindow = 2048;
  static constexpr std::size_t kHop = 1024;
  static constexpr int kRate = 48000;
  static constexpr float kSilencePeak = 1.0f / 4096.0f;
  using FrameHandler = std::function<void(const SpectrumResult&)>;

  SpectrumAnalyser();
  ~SpectrumAnalyser();
  SpectrumAnalyser(const SpectrumAnalyser&) = delete;
  SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

  // Interleaved samples of `channels` channels; `onFrame` is called for every full hop that is not silent.
  void Push(std::span<const float> interleaved, std::size_t channels, const FrameHandler& onFrame);
  // Forgets what was heard.
  void Reset();
  // The style colour levels (0-9) for band values 0-2.
  void SetStyle(int red, int green, int blue);

  // The FFT bin whose centre is nearest to `hertz`, as a spectrum value index.
  static std::size_t ValueIndexOf(double hertz);

 private:
  void AnalyseHop(const FrameHandler& onFrame);
  SpectrumResult Analyse();

  std::vector<float> history_;  // the last kWindow mono samples
  std::vector<float> hop_;      // samples of the hop being filled
  std::vector<float> hann_;
  float* fftInput_ = nullptr;
  void* fftOutput_ = nullptr;  // fftwf_complex[kWindow / 2 + 1]
  void* plan_ = nullptr;
  std::array<int, 3> style_{9, 9, 9};
};

}  // namespace tavlin::recorder
