// The companion's analysis on generated sound: where a tone lands and how loud it reads, how often frames
// come, that silence makes none, and the band values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "spectrum_analyser.h"

namespace tavlin::recorder {
namespace {

// `seconds` of stereo sound: both channels carry `sample(t)`.
template <typename Sample>
std::vector<float> Stereo(double seconds, Sample sample) {
  // frames counts stereo pairs at kRate per second. The vector holds two floats per frame, left
  // then right, both set to the same sample.
  const std::size_t frames = static_cast<std::size_t>(seconds * SpectrumAnalyser::kRate);
  std::vector<float> interleaved(2 * frames);
  for (std::size_t i = 0; i < frames; ++i)
    interleaved[2 * i] = interleaved[2 * i + 1] = static_cast<float>(sample(static_cast<double>(i) / SpectrumAnalyser::kRate));
  return interleaved;
}

std::vector<float> Tone(double hertz, double amplitude, double seconds) {
  // The lambda captures by reference, which is fine because Stereo calls it before Tone returns.
  return Stereo(seconds, [&](double t) { return amplitude * std::sin(2.0 * std::numbers::pi * hertz * t); });
}

std::vector<SpectrumResult> Analyse(SpectrumAnalyser& analyser, const std::vector<float>& sound) {
  std::vector<SpectrumResult> frames;
  // The 2 tells Push the sound is interleaved stereo. Every finished analysis frame reaches the
  // callback and is kept in order.
  analyser.Push(sound, 2, [&](const SpectrumResult& result) { frames.push_back(result); });
  return frames;
}

TEST(SpectrumAnalyser, ATonePeaksInItsBinAtItsAmplitude) {
  struct Case {
    double hertz;
    double amplitude;
  };
  for (const Case c : {Case{1500.0, 0.5}, Case{187.5, 1.0}, Case{6000.0, 0.25}}) {
    SpectrumAnalyser analyser;
    const std::vector<SpectrumResult> frames = Analyse(analyser, Tone(c.hertz, c.amplitude, 0.5));
    // The check requires more than three frames, so the frame examined is well after the tone
    // began.
    ASSERT_GT(frames.size(), 3u);
    const SpectrumResult& last = frames.back();
    const auto peak = std::max_element(last.values.begin(), last.values.end());
    const std::size_t index = static_cast<std::size_t>(peak - last.values.begin());
    EXPECT_EQ(index, SpectrumAnalyser::ValueIndexOf(c.hertz)) << c.hertz;
    // Amplitude is measured against 16-bit full scale with a 2% margin. A 0.5 tone must read
    // 16383.5 ± 327.7.
    EXPECT_NEAR(*peak, c.amplitude * 32767, c.amplitude * 32767 * 0.02) << c.hertz;
    // Far from the tone the spectrum is quiet.
    for (std::size_t i = 0; i < last.values.size(); ++i) {
      // Bins within four of the peak may hold leakage. Every bin further out must stay under 1% of
      // the peak.
      if (i + 4 < index || i > index + 4) {
        ASSERT_LT(last.values[i], *peak / 100) << c.hertz << " value " << i;
      }
    }
  }
}

TEST(SpectrumAnalyser, OneFrameEveryHopAndNoneForSilence) {
  SpectrumAnalyser analyser;
  // One second: 46 full hops of 1024 samples.
  EXPECT_EQ(Analyse(analyser, Tone(440.0, 0.3, 1.0)).size(), 46u);
  // The same analyser takes both quiet inputs. Neither all zeros nor a 0.0002 tone, about
  // 20·log10(0.0002) ≈ -74 dBFS, may yield a frame.
  SpectrumAnalyser quiet;
  EXPECT_TRUE(Analyse(quiet, Stereo(1.0, [](double) { return 0.0; })).empty());
  // Below -72 dBFS is silence too.
  EXPECT_TRUE(Analyse(quiet, Tone(440.0, 0.0002, 1.0)).empty());
}

TEST(SpectrumAnalyser, NoiseFillsTheWholeSpectrum) {
  // The fixed seed 7 makes the noise, and so the count of loud values, the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  SpectrumAnalyser analyser;
  const std::vector<SpectrumResult> frames = Analyse(analyser, Stereo(0.5, [&](double) { return noise(random); }));
  ASSERT_FALSE(frames.empty());
  const auto& values = frames.back().values;
  // More than 400 values above 100 shows the noise's energy is spread across the spectrum, not
  // bunched in a few bins.
  EXPECT_GT(std::count_if(values.begin(), values.end(), [](int32_t v) { return v > 100; }), 400);
}

TEST(SpectrumAnalyser, BandsCarryTheStyleColourDimmedByLoudnessAndTheThreeRanges) {
  SpectrumAnalyser analyser;
  // The style colour is set to red 9, green 1, blue 0. The first three bands carry it scaled by
  // loudness: full red for a full-scale tone, green at one ninth of red, blue 0.
  analyser.SetStyle(9, 1, 0);
  const std::vector<SpectrumResult> bass = Analyse(analyser, Tone(100.0, 1.0, 0.3));
  ASSERT_FALSE(bass.empty());
  const auto& bands = bass.back().bands;
  EXPECT_GE(bands[0], 250);  // a full-scale tone: the style's full red
  EXPECT_EQ(bands[1], bands[0] * 1 / 9);
  EXPECT_EQ(bands[2], 0);
  EXPECT_GE(bands[3], 250);  // bass
  EXPECT_LT(bands[5], 50);   // hardly any treble
  // Reset comes between the bass and treble tones so each tone's frames are analysed from a fresh
  // start.
  analyser.Reset();
  const std::vector<SpectrumResult> treble = Analyse(analyser, Tone(8000.0, 0.1, 0.3));
  ASSERT_FALSE(treble.empty());
  EXPECT_LT(treble.back().bands[3], 50);
  // A 0.1 tone is -20 dBFS. The expectation 255·40/60 = 170 puts it forty sixtieths of the way up
  // the treble band's scale.
  EXPECT_NEAR(treble.back().bands[5], 255 * 40 / 60, 5);  // -20 dBFS
}

}  // namespace
}  // namespace tavlin::recorder
