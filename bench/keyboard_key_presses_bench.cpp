// The keyboard's own key presses feeding its reactive light mode: an event node faked by umockdev (the
// bench runs itself under umockdev-wrapper) plays typing at 10 keys a second (a press and, 50 ms later,
// its release, as a USB keyboard reports them), the reader hands each press to the program's light effects
// engine, and a preview thread steps the reactive keys mode at its pace, as the keyboard driver does while
// the page is shown. Counters: reader_core_pct, the reader thread's CPU as a share of one core (the cost of
// reading the keys; budget < 0.5 %); preview_core_pct, the preview's steps meanwhile; process_core_pct,
// the whole process; keys, the presses that reached the engine.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <thread>

#include "fake_input_devices.h"
#include "input/input_reader.h"
#include "lighting/light_preview_thread.h"
#include "products/keyboard/keyboard_light_effects.h"

namespace {

using namespace std::chrono_literals;
using tavlin::input::InputEvent;
using tavlin::input::InputReader;
using tavlin::input::testing::FakeInputDevices;
using tavlin::input::testing::KeyReport;
using tavlin::input::testing::Line;
using tavlin::input::testing::NodeKind;
using tavlin::lighting::KeyboardLightEffects;

constexpr int kKeysPerSecond = 10;
constexpr int kSeconds = 10;
// Letters A-Z by Linux key code, with their HID usages; typed in turn.
constexpr uint16_t kFirstRow[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P};

double CpuNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

std::vector<Line> Typing() {
  std::vector<Line> lines;
  for (int i = 0; i < kKeysPerSecond * kSeconds; ++i) {
    const double at = 0.1 + static_cast<double>(i) / kKeysPerSecond;
    const uint16_t key = kFirstRow[i % std::size(kFirstRow)];
    for (const auto& part : {KeyReport(at, key, 0x14, true), KeyReport(at + 0.05, key, 0x14, false)})
      lines.insert(lines.end(), part.begin(), part.end());
  }
  return lines;
}

void BM_ReactiveKeysFromTheKeyboardsOwnInput(benchmark::State& bench) {
  FakeInputDevices fake;
  std::vector<std::string> nodes;
  fake.AddProduct(0x320F, 0x505C, {NodeKind::kKeyboard}, &nodes);
  tavlin::lighting::LightState lights(170);
  std::vector<uint8_t> positions(170);
  std::iota(positions.begin(), positions.end(), uint8_t{0});
  KeyboardLightEffects effects(lights, positions);
  tavlin::profiles::LightInfoRecord settings;
  settings.mode = KeyboardLightEffects::kModeReactiveKeys;
  settings.brightness = 4;
  settings.speed = 2;
  std::atomic<clockid_t> previewClock{CLOCK_THREAD_CPUTIME_ID};
  tavlin::lighting::LightPreviewThread preview(
      [&]() -> std::optional<std::chrono::steady_clock::duration> {
        if (previewClock.load() == CLOCK_THREAD_CPUTIME_ID) {
          clockid_t clock{};
          pthread_getcpuclockid(pthread_self(), &clock);
          previewClock.store(clock);
        }
        effects.Step(settings, {}, tavlin::lighting::LightNowMs());
        return KeyboardLightEffects::StepPeriod(settings);
      },
      "bench");
  for (auto _ : bench) {
    fake.Play(nodes[0], Typing());
    std::atomic<int> keys{0};
    std::atomic<clockid_t> readerClock{CLOCK_THREAD_CPUTIME_ID};
    InputReader reader;
    preview.Start();
    const double processStart = CpuNs(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    reader.Start(nodes, InputReader::Grab::kNone, [&](const InputEvent& event) {
      if (readerClock.load() == CLOCK_THREAD_CPUTIME_ID) {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        readerClock.store(clock);
      }
      if (event.type != EV_KEY || event.value == tavlin::input::kKeyRepeated) return;
      effects.TriggerKey(event.code, event.value == 1 ? tavlin::lighting::KeyAction::kPress
                                                      : tavlin::lighting::KeyAction::kRelease);
      if (event.value == 1) ++keys;
    });
    const double previewStart = CpuNs(previewClock.load());
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds) + 300ms);  // the typing plays meanwhile
    const double readerNs = CpuNs(readerClock.load());
    const double previewNs = CpuNs(previewClock.load()) - previewStart;
    const double wallNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wallStart).count();
    const double processNs = CpuNs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    reader.Stop();
    preview.Stop();
    bench.counters["reader_core_pct"] = 100.0 * readerNs / wallNs;
    bench.counters["preview_core_pct"] = 100.0 * previewNs / wallNs;
    bench.counters["process_core_pct"] = 100.0 * processNs / wallNs;
    bench.counters["keys"] = keys.load();
  }
}
BENCHMARK(BM_ReactiveKeysFromTheKeyboardsOwnInput)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The faked nodes need umockdev's preload: the bench starts itself again under umockdev-wrapper.
int main(int argc, char** argv) {
  if (!umockdev_in_mock_environment() && !std::getenv("TAVLIN_UNDER_UMOCKDEV")) {
    setenv("TAVLIN_UNDER_UMOCKDEV", "1", 1);
    std::vector<char*> args{const_cast<char*>("umockdev-wrapper")};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror("umockdev-wrapper");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
