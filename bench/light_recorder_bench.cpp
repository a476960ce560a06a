// CPU of the sound-capture companion, measured from its own /proc accounting (user + system time, and the
// context switches of its threads) against a private PipeWire: while sound plays (a frame every 21 ms) and
// while nothing plays (no frames at all, and no wakeups).
// Budgets: < 2 % of one core while playing, < 0.1 % while silent.
//
//   build/bin/light_recorder_bench
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "private_pipewire.h"
#include "recorder/recorder_process.h"
#include "recorder/recorder_wire.h"

namespace {

using namespace std::chrono_literals;
using tavlin::testing::PrivatePipeWire;
namespace recorder = tavlin::recorder;

// User + system CPU seconds of `pid` so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Context switches of all of `pid`'s threads so far: how often the companion woke up.
long Wakeups(pid_t pid) {
  long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// A beat of noise bursts over a bass line and a voice-like tone, two seconds at a time.
std::vector<float> Music(double seconds, std::mt19937& random) {
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  const std::size_t frames = static_cast<std::size_t>(seconds * 48000);
  std::vector<float> interleaved(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / 48000;
    const double beat = std::exp(-12.0 * std::fmod(t, 0.5));
    const double sample = 0.3 * std::sin(2 * std::numbers::pi * 80 * t) + 0.2 * std::sin(2 * std::numbers::pi * 440 * t) +
                          0.3 * beat * noise(random);
    interleaved[2 * i] = interleaved[2 * i + 1] = static_cast<float>(sample);
  }
  return interleaved;
}

// Reads (and counts) what the companion sends until stopped, as the program's watchdog does.
struct Listener {
  explicit Listener(int channel) : thread([this, channel] {
    std::array<pollfd, 2> watched{{{channel, POLLIN, 0}, {stop, POLLIN, 0}}};
    while (poll(watched.data(), watched.size(), -1) > 0 && watched[1].revents == 0) {
      recorder::Message message;
      while (recorder::ReceiveMessage(channel, message) == recorder::ReceiveResult::kMessage)
        if (message.kind == static_cast<uint32_t>(recorder::MessageKind::kSpectrumFrame)) ++frames;
    }
  }) {}
  ~Listener() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(stop, &one, sizeof one);
    thread.join();
    close(stop);
  }
  int stop = eventfd(0, EFD_CLOEXEC);
  std::atomic<long> frames{0};
  std::thread thread;
};

void CompanionCpu(benchmark::State& state, bool playing) {
  PrivatePipeWire pipewire;
  if (!pipewire.error().empty()) return state.SkipWithError(("no private PipeWire: " + pipewire.error()).c_str());
  recorder::RecorderProcess companion;
  if (!companion.Start(recorder::CompanionBesideExecutable())) return state.SkipWithError("no companion");
  for (const int32_t command : {recorder::kHello, recorder::kResetAnalysis, recorder::kCaptureOn})
    recorder::SendCommand(companion.channelFd(), command);
  Listener listener(companion.channelFd());
  std::mt19937 random(1);
  {
    PrivatePipeWire::Player warmUp;  // the stream is linked and running before measuring
    warmUp.Write(Music(1.0, random));
  }
  constexpr double kSeconds = 10.0;
  for (auto _ : state) {
    const long framesBefore = listener.frames.load();
    const double cpuBefore = CpuSeconds(companion.pid());
    const long wakeupsBefore = Wakeups(companion.pid());
    const auto start = std::chrono::steady_clock::now();
    if (playing) {
      PrivatePipeWire::Player player;
      player.Write(Music(kSeconds, random));
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100.0 * (CpuSeconds(companion.pid()) - cpuBefore) / wall;
    state.counters["wakeups_per_s"] = static_cast<double>(Wakeups(companion.pid()) - wakeupsBefore) / wall;
    state.counters["frames_per_s"] = static_cast<double>(listener.frames.load() - framesBefore) / wall;
  }
  companion.Stop(400ms, 300ms);
}

BENCHMARK_CAPTURE(CompanionCpu, playing, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(CompanionCpu, silent, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
