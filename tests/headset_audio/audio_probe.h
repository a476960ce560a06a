// A tone source and a level meter as PipeWire streams of the test's own, plus the links a session
// manager would otherwise make. The tone is a stereo sine of amplitude kToneAmplitude.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavlin::audio::testing {

class AudioProbe {
 public:
  static constexpr const char* kToneNode = "tavlin-test-tone";
  static constexpr const char* kMeterNode = "tavlin-test-meter";
  static constexpr double kToneAmplitude = 0.1;
  static constexpr int kRate = 48000;

  AudioProbe();
  ~AudioProbe();
  AudioProbe(const AudioProbe&) = delete;
  AudioProbe& operator=(const AudioProbe&) = delete;

  // Empty when both streams are connected.
  const std::string& failure() const { return failure_; }

  void SetToneHz(double hz) { toneHz_.store(hz); }
  // Links the FL and FR ports "<outNode>:<outPrefix>_FL" → "<inNode>:<inPrefix>_FL" (and FR), once
  // they exist (waits up to a few seconds). Empty on success, else what was missing.
  std::string Link(const std::string& outNode, const std::string& outPrefix, const std::string& inNode,
                   const std::string& inPrefix);
  // The level, in dB full scale, of what the meter receives: `skip` frames are dropped first (what
  // was in flight), then blocks of whole tone periods (about 50 ms each) are measured until the last
  // `blocks` of them agree within half a decibel, and their median RMS over both channels is the
  // answer. A block with a gap of silence in it (a cycle the loaded machine missed) does not count,
  // and sound still in flight longer than `skip` on a loaded machine is waited out. Empty when no
  // block came in time; the median of the last ones when they never agreed.
  std::optional<double> LevelDb(int skip, int blocks);

  // For latency figures: from ArmCrossing on, the arrival time of the first buffer whose RMS level
  // crosses `db` (upwards when `rising`, else downwards); WaitForCrossing gives it, empty on time-out.
  void ArmCrossing(double db, bool rising);
  std::optional<std::chrono::steady_clock::time_point> WaitForCrossing();

  // The level the tone has when nothing changes it.
  static double ToneLevelDb();

 private:
  struct Graph;
  struct Meter {
    std::mutex mutex;
    std::condition_variable done;
    int skip = 0;
    int blockFrames = 0;
    int blocksWanted = 0;
    int counted = 0;  // frames in the current block
    double sumOfSquares = 0;
    int quietRun = 0;     // frames in a row without sound
    bool gapped = false;  // the current block has a gap of silence
    std::vector<double> blocks;  // mean squares, the last blocksWanted
    bool steady = false;         // they agree
    std::optional<double> crossingDb;
    bool rising = true;
    std::optional<std::chrono::steady_clock::time_point> crossedAt;
  };
  void Measure(const float* samples, int frames);
  void Fill(float* samples, int frames);

  std::atomic<double> toneHz_{1000.0};
  double phase_ = 0;  // only the tone's process callback touches it
  Meter meter_;
  std::unique_ptr<Graph> graph_;
  std::string failure_;
};

}  // namespace tavlin::audio::testing
