// A lighting program streaming Direct colours to all four simulated products (by cable, 1 ms a report)
// through the lighting-control server at 60 updates a second, for 10 s. The program's side runs as in
// the window: discovery, the device manager and each product's schedule, whose timers fire on time
// (the bench's UI thread sleeps until the next one is due or a task is posted), the server on its own
// thread. Reported:
//   our_cpu_pct   CPU of the whole process but the client thread, as a share of one core; the simulated
//                 firmware runs inside the program's writes, so this is an upper bound (budget < 2 %);
//                 BM_SameProgramWithoutAClient gives the same program's figure with nobody connected;
//   server_thread_cpu_pct  the server thread's own share (10 ms resolution, from /proc);
//   latency_*_ms  from the client sending an update to the first report carrying its colours leaving
//                 for the mouse (from the simulator's packet log), median and p99. The light tick
//                 streams every 50 ms, so about half of that is the wait for the next tick.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/device_manager.h"
#include "devices/fake_list_host.h"
#include "hid/discovery.h"
#include "hid_discovery/task_queue.h"
#include "sdk_server/packet_reader.h"
#include "sdk_server/product_host.h"
#include "sdk_server/sdk_bytes.h"
#include "sdk_server/sdk_server.h"
#include "sim/packet.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace tavlin;

constexpr auto kRun = 10s;
constexpr auto kUpdatePeriod = std::chrono::microseconds(1'000'000 / 60);
constexpr uint8_t kStreamLights = 0x12;

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double CpuMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU time of this process's thread called `name` (utime + stime from /proc), in ms; 0 when none is.
double NamedThreadCpuMs(const std::string& name) {
  const long ticks = sysconf(_SC_CLK_TCK);
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string threadName;
    std::getline(comm, threadName);
    if (threadName != name) continue;
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(ticks);
  }
  return 0;
}

sim::Scenario AllOnTheirCables() {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = true;
    product.receiver = false;
    scenario.products.push_back(product);
  }
  return scenario;
}

// The update number `n` as a colour that survives the stream's brightness scaling (x * 255 >> 8 is
// x - 1 for x >= 1): red and green carry it in base 250, from 2 up.
sdk::Colour Numbered(uint32_t n) {
  return {static_cast<uint8_t>(2 + n % 250), static_cast<uint8_t>(2 + (n / 250) % 250), 200};
}
uint32_t NumberOf(uint8_t red, uint8_t green) { return (red + 1u - 2u) + 250u * (green + 1u - 2u); }

// The program's side: its UI thread runs posted tasks and the list items' timers on real time.
struct Program {
  Program() : backend(AllOnTheirCables()), host(clock) {
    auto post = [this](std::function<void()> task) { queue.Post(std::move(task)); };
    devices::DeviceManagerOptions options;
    options.runLightSynchroniser = false;
    manager = std::make_unique<devices::DeviceManager>(backend, table, host, post, options);
    manager->Start();
    hid::DiscoveryHandlers handlers;
    handlers.arrived = [this](size_t slot) { manager->OnDeviceArrived(slot); };
    handlers.removed = [this](size_t slot) { manager->OnDeviceRemoved(slot); };
    discovery = std::make_unique<hid::Discovery>(backend, table, post, handlers);
    sdk::ProductHostOptions hostOptions;
    hostOptions.post = post;
    products = std::make_unique<sdk::ProductHost>(*manager, hostOptions);
    server = std::make_unique<sdk::Server>(*products, sdk::ServerOptions{"127.0.0.1", 0, 16, 3s});
    manager->SetListChangedHandler([this] {
      if (products->Refresh()) server->DeviceListUpdated();
    });
    discovery->Start();
    server->Start();
  }
  ~Program() {
    server->Stop();
    discovery->Stop();
    while (queue.Pending() > 0) queue.RunOne();
    products.reset();
    manager->ReleaseDevices();
  }
  // Runs tasks and timers until `until`.
  void RunUntil(Clock::time_point until) {
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
      if (elapsed > clock.Now()) clock.Advance(elapsed - clock.Now());
      Clock::time_point wake = until;
      for (std::size_t i = 0; i < manager->ItemCount(); ++i) {
        std::chrono::milliseconds due{};
        uint64_t sequence = 0;
        int id = 0;
        if (host.FakeTimers(i).Earliest(due, sequence, id)) wake = std::min(wake, start + due);
      }
      queue.RunOne(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::max(wake - now, Clock::duration(0))));
    }
  }

  sim::SimBackend backend;
  hid::RuntimeTable table;
  hid::testing::TaskQueue queue;
  devices::testing::FakeClock clock;
  devices::testing::FakeListHost host;
  std::unique_ptr<devices::DeviceManager> manager;
  std::unique_ptr<hid::Discovery> discovery;
  std::unique_ptr<sdk::ProductHost> products;
  std::unique_ptr<sdk::Server> server;
  Clock::time_point start = Clock::now();
};

int Connect(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
  return fd;
}

void SendAll(int fd, const std::vector<uint8_t>& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t put = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
  }
}

std::vector<uint8_t> LedUpdate(uint32_t device, std::size_t leds, sdk::Colour colour) {
  sdk::ByteWriter out;
  out.U32(0);
  out.U16(static_cast<uint16_t>(leds));
  for (std::size_t i = 0; i < leds; ++i) {
    out.U8(colour.red);
    out.U8(colour.green);
    out.U8(colour.blue);
    out.U8(0);
  }
  out.PatchU32(0, static_cast<uint32_t>(out.size()));
  return sdk::EncodePacket(device, sdk::kUpdateLeds, out.bytes());
}

// The same program for the same time with nobody connected: what the products' own lighting costs,
// to set the figure above against.
void BM_SameProgramWithoutAClient(benchmark::State& bench) {
  Program program;
  program.RunUntil(Clock::now() + 3s);
  double cpuMs = 0;
  for (auto _ : bench) {
    const double before = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    program.RunUntil(Clock::now() + kRun);
    cpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - before;
  }
  bench.counters["our_cpu_pct"] = 100.0 * cpuMs / std::chrono::duration<double, std::milli>(kRun).count();
}
BENCHMARK(BM_SameProgramWithoutAClient)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectColoursToFourProductsAt60PerSecond(benchmark::State& bench) {
  Program program;
  // The products are found and started (information blocks read, profiles put on).
  program.RunUntil(Clock::now() + 3s);
  const std::vector<sdk::Controller> controllers = program.products->Controllers();
  if (controllers.size() != 4) {
    bench.SkipWithError("the four simulated products are not listed");
    return;
  }
  std::size_t mouse = 0;
  for (std::size_t i = 0; i < controllers.size(); ++i)
    if (controllers[i].kind == sdk::DeviceKind::Mouse) mouse = i;

  std::map<uint32_t, Clock::time_point> sentAt;
  std::atomic<bool> clientDone{false};
  double clientCpuMs = 0;
  double processCpuMs = 0;
  double serverCpuMs = 0;
  Clock::time_point runStart;
  for (auto _ : bench) {
    const int fd = Connect(program.server->Port());
    program.backend.Device(sim::Product::Mouse).ClearLogs();
    runStart = Clock::now();
    const double processBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double serverBefore = NamedThreadCpuMs("tavlin-sdk");
    std::thread client([&] {
      uint32_t n = 0;
      for (Clock::time_point due = runStart; due - runStart < kRun; due += kUpdatePeriod, ++n) {
        std::this_thread::sleep_until(due);
        for (std::size_t c = 0; c < controllers.size(); ++c) {
          if (c == mouse) sentAt[n] = Clock::now();
          SendAll(fd, LedUpdate(static_cast<uint32_t>(c), controllers[c].leds.size(), Numbered(n)));
        }
      }
      clientCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID);
      clientDone = true;
    });
    program.RunUntil(runStart + kRun + 100ms);
    client.join();
    processCpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    serverCpuMs = NamedThreadCpuMs("tavlin-sdk") - serverBefore;
    close(fd);
  }

  // The first stream report that carries each update's colour.
  std::vector<double> latency;
  std::map<uint32_t, bool> seen;
  for (const sim::LoggedReport& report : program.backend.Device(sim::Product::Mouse).PacketLog()) {
    if (report.direction != sim::Direction::HostToDevice || report.bytes.size() < sim::kPayloadOffset + 3 ||
        report.bytes[3] != kStreamLights)
      continue;
    const uint8_t* first = &report.bytes[sim::kPayloadOffset];
    if (first[2] != 199) continue;  // blue 200 after scaling: one of the client's frames
    const uint32_t n = NumberOf(first[0], first[1]);
    const auto sent = sentAt.find(n);
    if (sent == sentAt.end() || seen[n]) continue;
    seen[n] = true;
    latency.push_back(std::chrono::duration<double, std::milli>(report.time - sent->second).count());
  }
  const double runMs = std::chrono::duration<double, std::milli>(kRun).count();
  bench.counters["updates"] = static_cast<double>(sentAt.size());
  bench.counters["frames_seen"] = static_cast<double>(latency.size());
  bench.counters["our_cpu_pct"] = 100.0 * (processCpuMs - clientCpuMs) / runMs;
  bench.counters["server_thread_cpu_pct"] = 100.0 * serverCpuMs / runMs;
  bench.counters["latency_p50_ms"] = Percentile(latency, 0.50);
  bench.counters["latency_p99_ms"] = Percentile(latency, 0.99);
}
BENCHMARK(BM_DirectColoursToFourProductsAt60PerSecond)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
