// The headset equaliser on a private PipeWire server (a null sink as the headset, quantum 1024 at
// 48 kHz, the desktop default): the CPU the ten-band chain costs on stereo sound, and the time from
// a band's move to the new gain at the sink. Run: build/bin/headset_equaliser_bench
//
// CPU: this process's CPU time while a tone plays through the chain, minus the same with the tone
// played straight to the sink (the chain idle), as a share of one core.
// Latency: from the property call that moves band 6 (1 kHz, 0 ↔ +12 dB) to the arrival at the
// sink's monitor of the first buffer whose level has moved past half the change.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "audio/pipewire_equaliser.h"
#include "audio_probe.h"
#include "headset/linux_audio_library.h"
#include "private_pipewire.h"

namespace {

using tavlin::audio::PipewireEqualiser;
using tavlin::audio::testing::AudioProbe;
using tavlin::audio::testing::PrivatePipewire;
using tavlin::headset::AudioDeviceRecord;
using tavlin::headset::AudioFlow;
using tavlin::headset::LinuxAudioLibrary;
using tavlin::headset::LinuxAudioParts;
using tavlin::headset::PropertyBuffer;
using tavlin::headset::PropertyOp;

struct Rig {
  Rig() {
    LinuxAudioParts parts;
    parts.findCard = [] { return std::optional<int>(PrivatePipewire::kHeadsetCard); };
    parts.makeEqualiser = [](int card) -> std::unique_ptr<tavlin::audio::Equaliser> {
      return std::make_unique<PipewireEqualiser>(tavlin::audio::HeadsetSinkSelector{std::to_string(card)});
    };
    library = std::make_unique<LinuxAudioLibrary>(std::move(parts));
    library->CreateDeviceList();
    output = library->GetDeviceById(AudioFlow::Output, 0);
  }
  int Set(const char* property, int32_t value) {
    PropertyBuffer buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    return library->PropertyControl(output, property, buffer, nullptr, PropertyOp::Set);
  }
  std::unique_ptr<LinuxAudioLibrary> library;
  AudioDeviceRecord output;
};

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds per wall second while the graph plays for `seconds`.
double CpuShare(double seconds) {
  const double cpu = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));  // the sound plays meanwhile
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (ProcessCpuSeconds() - cpu) / wall;
}

void BM_EqualiserCpu(benchmark::State& state) {
  PrivatePipewire server;
  if (!server.failure().empty()) return state.SkipWithError(server.failure().c_str());
  double direct = 0, through = 0;
  for (auto _ : state) {
    {
      AudioProbe probe;
      probe.Link(AudioProbe::kToneNode, "output", PrivatePipewire::kHeadsetSink, "playback");
      probe.Link(PrivatePipewire::kHeadsetSink, "monitor", AudioProbe::kMeterNode, "input");
      Rig rig;  // built but idle: nothing plays through it
      direct = CpuShare(5.0);
    }
    AudioProbe probe;
    Rig rig;
    rig.Set("Enable_EQ_GFX", 1);
    const int32_t preset[] = {7, 11, 2, -3, -1, 4, 9, 12, 9, 5};
    for (int band = 0; band < 10; ++band) rig.Set(("EQ_Slider" + std::to_string(band + 1)).c_str(), preset[band]);
    probe.Link(AudioProbe::kToneNode, "output", PipewireEqualiser::kInputNodeName, "playback");
    probe.Link(PipewireEqualiser::kOutputNodeName, "output", PrivatePipewire::kHeadsetSink, "playback");
    probe.Link(PrivatePipewire::kHeadsetSink, "monitor", AudioProbe::kMeterNode, "input");
    through = CpuShare(5.0);
  }
  state.counters["cpu_percent_of_core"] = (through - direct) * 100.0;
  state.counters["cpu_percent_direct"] = direct * 100.0;
}
BENCHMARK(BM_EqualiserCpu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BandMoveToSink(benchmark::State& state) {
  PrivatePipewire server;
  if (!server.failure().empty()) return state.SkipWithError(server.failure().c_str());
  AudioProbe probe;
  Rig rig;
  rig.Set("Enable_EQ_GFX", 1);
  probe.SetToneHz(1000);
  probe.Link(AudioProbe::kToneNode, "output", PipewireEqualiser::kInputNodeName, "playback");
  probe.Link(PipewireEqualiser::kOutputNodeName, "output", PrivatePipewire::kHeadsetSink, "playback");
  probe.Link(PrivatePipewire::kHeadsetSink, "monitor", AudioProbe::kMeterNode, "input");
  const double half = AudioProbe::ToneLevelDb() + 6.0;
  if (!probe.LevelDb(AudioProbe::kRate / 5, 3)) return state.SkipWithError("no sound through the equaliser");
  bool up = true;
  std::vector<double> latencies;
  for (auto _ : state) {
    probe.ArmCrossing(half, up);
    const auto moved = std::chrono::steady_clock::now();
    rig.Set("EQ_Slider6", up ? 12 : 0);
    const auto heard = probe.WaitForCrossing();
    if (!heard) return state.SkipWithError("the new gain never reached the sink");
    const double seconds = std::chrono::duration<double>(*heard - moved).count();
    state.SetIterationTime(seconds);
    latencies.push_back(seconds * 1e3);
    up = !up;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["max_ms"] = latencies.back();
  state.counters["median_ms"] = latencies[latencies.size() / 2];
}
BENCHMARK(BM_BandMoveToSink)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
