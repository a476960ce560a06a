// Latencies of the HID discovery path: plug event -> arrival handled on the application thread, and
// cancel -> a blocked hidraw read returns.

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "../tests/hid_discovery/fake_backend.h"
#include "../tests/hid_discovery/task_queue.h"
#include "hid/discovery.h"
#include "hid/hidraw_port.h"
#include "hid/product_descriptors.h"

namespace {

using namespace tavlin::hid;
using Clock = std::chrono::steady_clock;

HidNode Keyboard() {
  const auto bytes = ProductReportDescriptor(0x505C);
  return HidNode{"/dev/hidraw1", 0x320F, 0x505C, 1, {bytes.begin(), bytes.end()}};
}

// Plug the keyboard's interface 1 and wait until both of its rows have been handled.
void BM_PlugToArrivalHandled(benchmark::State& state) {
  testing::FakeBackend backend;
  RuntimeTable table;
  testing::TaskQueue queue;
  int arrived = 0, removed = 0;
  bool firstPass = false;
  Clock::time_point lastArrival;
  DiscoveryHandlers handlers;
  handlers.arrived = [&](size_t) {
    ++arrived;
    lastArrival = Clock::now();
  };
  handlers.removed = [&](size_t) { ++removed; };
  handlers.firstPassDone = [&] { firstPass = true; };
  Discovery discovery(
      backend, table, [&](std::function<void()> task) { queue.Post(std::move(task)); }, handlers);
  discovery.Start();
  while (!firstPass) queue.RunOne();
  for (auto _ : state) {
    const auto start = Clock::now();
    backend.Plug(Keyboard());
    while (arrived < 2) queue.RunOne();
    state.SetIterationTime(std::chrono::duration<double>(lastArrival - start).count());
    backend.Unplug("/dev/hidraw1");
    while (removed < 2) queue.RunOne();
    arrived = removed = 0;
  }
  discovery.Stop();
}
BENCHMARK(BM_PlugToArrivalHandled)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A reader blocked without a deadline; Cancel() from this thread; time until the reader is back.
void BM_CancelWakesBlockedRead(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
      state.SkipWithError("socketpair");
      break;
    }
    auto port = HidrawPort::Adopt(fds[0]);
    std::atomic<int64_t> returnedAt{0};
    std::thread reader([&] {
      uint8_t buffer[65];
      port->Read(buffer, std::nullopt);
      returnedAt = Clock::now().time_since_epoch().count();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let it block in poll()
    const auto cancelAt = Clock::now();
    port->Cancel();
    reader.join();
    state.SetIterationTime(
        std::chrono::duration<double>(Clock::time_point(Clock::duration(returnedAt.load())) - cancelAt)
            .count());
    ::close(fds[1]);
  }
}
BENCHMARK(BM_CancelWakesBlockedRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
