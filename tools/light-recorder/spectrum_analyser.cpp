/*
 * Turns a stream of interleaved float samples into spectrum frames. Push averages each group of
 * channels into one mono sample and fills a hop. Each full hop makes AnalyseHop slide the window
 * history along by one hop and, unless the hop is near silent, call Analyse and pass the result to
 * the caller's handler. Analyse weights the history with the Hann table and runs the FFTW plan
 * made over the two buffers the object owns. It then turns bin magnitudes into the 500 values and
 * the six band bytes. Reset empties the history and the half-filled hop.
 */
#include "spectrum_analyser.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavlin::recorder {
namespace {

// 23.4375 Hz per bin: 48000 / 2048.
constexpr double kBinHertz = static_cast<double>(SpectrumAnalyser::kRate) / SpectrumAnalyser::kWindow;
constexpr double kFullScale16 = 32767.0;
constexpr double kQuietDb = -60.0;
constexpr int kHighestStyleLevel = 9;

// Loudness of an amplitude (1 = full scale) as 0-255 over -60..0 dBFS.
uint8_t LoudnessByte(double amplitude) {
  // Zero or a negative amplitude has no logarithm, so it reads as the quietest byte.
  if (amplitude <= 0.0) return 0;
  const double db = 20.0 * std::log10(amplitude);
  // Example: amplitude 0.1 is -20 dBFS, and (-20 + 60) / 60 = 0.667 gives 170. At or below -60
  // dBFS gives 0, and at or above full scale gives 255.
  return static_cast<uint8_t>(std::lround(std::clamp((db - kQuietDb) / -kQuietDb, 0.0, 1.0) * 255.0));
}

// The amplitude of bins [from, to) together: the root of their summed squares, over the Hann window's
// width of 1.5 bins, so that a tone inside the band reads its own amplitude.
double BandAmplitude(std::span<const double> amplitudes, std::size_t from, std::size_t to) {
  constexpr double kHannBinWidth = 1.5;
  double sum = 0.0;
  // The end is clipped to the amplitudes there are, and from >= to leaves the sum at 0.
  for (std::size_t i = from; i < std::min(to, amplitudes.size()); ++i) sum += amplitudes[i] * amplitudes[i];
  return std::sqrt(sum / kHannBinWidth);
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() : history_(kWindow, 0.0f), hann_(kWindow) {
  hop_.reserve(kHop);
  // Periodic Hann, dividing by N and not N - 1: weight 0 at sample 0 and 1 at sample 1024, summing
  // to N / 2.
  for (std::size_t i = 0; i < kWindow; ++i)
    hann_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kWindow));
  fftInput_ = fftwf_alloc_real(kWindow);
  auto* output = fftwf_alloc_complex(kWindow / 2 + 1);
  fftOutput_ = output;
  // FFTW_ESTIMATE plans without writing to the buffers. The plan stays bound to these two buffers,
  // which Analyse fills and reads at each execute.
  plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(kWindow), fftInput_, output, FFTW_ESTIMATE);
}

SpectrumAnalyser::~SpectrumAnalyser() {
  // The plan goes before the buffers it refers to.
  fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  fftwf_free(fftInput_);
  fftwf_free(fftOutput_);
}

std::size_t SpectrumAnalyser::ValueIndexOf(double hertz) {
  const long bin = std::lround(hertz / kBinHertz);
  // Value i is bin i + 1, so one is taken off: 1000 Hz is 42.67 bins, rounds to 43 and is value
  // 42. Anything rounding to bin 0 or 1 gives 0, and anything at bin 500 (11718.75 Hz) or above
  // gives 499.
  return static_cast<std::size_t>(std::clamp<long>(bin - 1, 0, 499));
}

void SpectrumAnalyser::Reset() {
  std::fill(history_.begin(), history_.end(), 0.0f);
  hop_.clear();
}

void SpectrumAnalyser::SetStyle(int red, int green, int blue) {
  style_ = {std::clamp(red, 0, kHighestStyleLevel), std::clamp(green, 0, kHighestStyleLevel),
            std::clamp(blue, 0, kHighestStyleLevel)};
}

void SpectrumAnalyser::Push(std::span<const float> interleaved, std::size_t channels, const FrameHandler& onFrame) {
  if (channels == 0) return;
  // Only whole groups of `channels` samples are taken; a trailing partial group is dropped, not
  // kept for the next call.
  for (std::size_t at = 0; at + channels <= interleaved.size(); at += channels) {
    float mono = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) mono += interleaved[at + c];
    hop_.push_back(mono / static_cast<float>(channels));
    // A hop can fill partway through the span. It is analysed there and then, and filling goes on
    // with the next group.
    if (hop_.size() == kHop) AnalyseHop(onFrame);
  }
}

void SpectrumAnalyser::AnalyseHop(const FrameHandler& onFrame) {
  // History moves left by one hop before the new hop goes on its end, so the window holds the
  // previous hop followed by this one.
  std::copy(history_.begin() + kHop, history_.end(), history_.begin());
  std::copy(hop_.begin(), hop_.end(), history_.end() - kHop);
  float peak = 0.0f;
  for (const float sample : hop_) peak = std::max(peak, std::fabs(sample));
  hop_.clear();
  // A silent hop still enters the history, so the next frame's window starts with it; only this
  // frame is skipped.
  if (peak < kSilencePeak) return;
  onFrame(Analyse());
}

SpectrumResult SpectrumAnalyser::Analyse() {
  for (std::size_t i = 0; i < kWindow; ++i) fftInput_[i] = history_[i] * hann_[i];
  fftwf_execute(static_cast<fftwf_plan>(plan_));
  const auto* bins = static_cast<const fftwf_complex*>(fftOutput_);
  // Amplitude of each bin, 1 = a full-scale sine: |X| x 2 / (sum of the window) = |X| x 4 / N.
  std::vector<double> amplitudes(kWindow / 2);
  // Bin 0 (DC) is left at 0 and never reaches a value or a band.
  for (std::size_t k = 1; k < amplitudes.size(); ++k)
    amplitudes[k] = std::hypot(static_cast<double>(bins[k][0]), static_cast<double>(bins[k][1])) * 4.0 / kWindow;

  SpectrumResult result;
  for (std::size_t i = 0; i < result.values.size(); ++i) {
    const double scaled = std::round(amplitudes[i + 1] * kFullScale16);
    // The cap keeps the cast to int32_t defined however loud the input is.
    result.values[i] = static_cast<int32_t>(std::min<double>(scaled, std::numeric_limits<int32_t>::max()));
  }
  const auto binOf = [](double hertz) { return static_cast<std::size_t>(std::lround(hertz / kBinHertz)); };
  // 250 Hz rounds to bin 11 and 4000 Hz to bin 171. Bass is bins 1-10 and middle is 11-170. Treble
  // and the overall loudness end at bin 500, the last one the values show.
  const double bass = BandAmplitude(amplitudes, 1, binOf(250));
  const double middle = BandAmplitude(amplitudes, binOf(250), binOf(4000));
  const double treble = BandAmplitude(amplitudes, binOf(4000), result.values.size() + 1);
  const uint8_t overall = LoudnessByte(BandAmplitude(amplitudes, 1, result.values.size() + 1));
  for (std::size_t c = 0; c < style_.size(); ++c)
    result.bands[c] = static_cast<uint8_t>(style_[c] * 255 / kHighestStyleLevel * overall / 255);
  result.bands[3] = LoudnessByte(bass);
  result.bands[4] = LoudnessByte(middle);
  result.bands[5] = LoudnessByte(treble);
  return result;
}

}  // namespace tavlin::recorder
