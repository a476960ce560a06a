// How long a cancelled update request takes to return while libcurl waits for a name lookup that hangs
// (an unanswering DNS server): from the cancel descriptor's write to Request's return. The settings
// window's close waits for this before it can join the update thread.
#include <benchmark/benchmark.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "update/hanging_resolver.h"
#include "update/http_client.h"

namespace {

using tavlin::test::HangingResolver;

void CancelDuringNameLookup(benchmark::State& state) {
  const std::string url = std::string("https://update") + tavlin::test::kHangingDomain + "/api/updates";
  for (auto _ : state) {
    const int cancel = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const std::size_t before = HangingResolver::Entered();
    std::chrono::steady_clock::time_point returned;
    std::thread request([&] {
      tavlin::update::HttpClient client;
      client.Request("GET", url, "", false, cancel);
      returned = std::chrono::steady_clock::now();
    });
    if (!HangingResolver::WaitEntered(before + 1)) {
      state.SkipWithError("the lookup never began");
      request.join();
      close(cancel);
      break;
    }
    const std::uint64_t one = 1;
    const auto cancelled = std::chrono::steady_clock::now();
    [[maybe_unused]] const ssize_t n = write(cancel, &one, sizeof one);
    request.join();
    state.SetIterationTime(std::chrono::duration<double>(returned - cancelled).count());
    HangingResolver::Release();
    close(cancel);
  }
}
BENCHMARK(CancelDuringNameLookup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
