// Command transfers against the simulated products: the information read and a 512-byte key table write
// and read, over the cable (56-byte pages) and through the receiver (24-byte pages), at a given latency
// per report. The physical floor is packets x 2 x latency (one report out, one back).
//
//   build/bin/sim_transfer_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "hid/generic_commands.h"
#include "sim/sim_backend.h"
#include "sim/sim_connect.h"

namespace {

using tavlin::sim::Connection;
using tavlin::sim::Product;

// Picks which generic command Transfer times and which byte count Packets assumes for the floor.
enum class Operation { ReadInfo, WriteKeyTable, ReadKeyTable };

// Counts the pages a transfer needs by rounding up bytes over page payload: a 512-byte key table
// takes (512 + 55) / 56 = 10 pages by cable and (512 + 23) / 24 = 22 through the receiver, while
// the 34-byte information read takes 1 and 2.
size_t Packets(Operation operation, Connection via) {
  const size_t payload = via == Connection::Cable ? 56 : 24;
  const size_t bytes = operation == Operation::ReadInfo ? 34 : 512;
  return (bytes + payload - 1) / payload;
}

void Transfer(benchmark::State& state, Operation operation) {
  // The first argument chooses the link and the second gives the latency in whole milliseconds,
  // both from the pairs Links registers.
  const auto via = state.range(0) == 0 ? Connection::Cable : Connection::Receiver;
  const auto latency = std::chrono::milliseconds(state.range(1));
  tavlin::sim::Scenario scenario;
  tavlin::sim::ProductScenario keyboard;
  keyboard.product = Product::Keyboard;
  // Only the link being measured is switched on, so the keyboard has just one path for
  // ConnectCommands to use.
  keyboard.cable = via == Connection::Cable;
  keyboard.receiver = via == Connection::Receiver;
  keyboard.firmware = tavlin::sim::DefaultFirmwareConfig(Product::Keyboard);
  // Both latencies get the same value, so the figure does not depend on which link is on.
  keyboard.cableLatency = keyboard.receiverLatency = latency;
  scenario.products = {keyboard};
  tavlin::sim::SimBackend backend(scenario);
  tavlin::hid::DeviceConnection connection;
  if (!tavlin::sim::ConnectCommands(backend, Product::Keyboard, via, connection)) {
    state.SkipWithError("keyboard not connected");
    return;
  }
  // The data size matches the 512-byte table the key table commands read and write.
  connection.SetDataSize(512);
  std::vector<uint8_t> table(512, 0x5A);
  tavlin::hid::DeviceInfoBlock info{};
  // Only the command calls are summed here, so building the scenario and connecting stay out of
  // mean_ms.
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    switch (operation) {
      case Operation::ReadInfo:
        status = tavlin::hid::ReadDeviceInfo(connection, info);
        break;
      case Operation::WriteKeyTable:
        status = tavlin::hid::WriteKeyTable(connection, table, 0);
        break;
      case Operation::ReadKeyTable:
        status = tavlin::hid::ReadKeyTable(connection, table);
        break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A status other than 1 marks the run as failed, but the loop still finishes its iterations.
    if (status != 1) state.SkipWithError("transfer failed");
  }
  const double packets = static_cast<double>(Packets(operation, via));
  // For example, the key table through the receiver at 1 ms: 22 × 2 × 1 = 44 ms.
  const double floorMs = packets * 2 * static_cast<double>(latency.count());
  const double meanMs = 1000 * seconds / static_cast<double>(state.iterations());
  state.counters["packets"] = packets;
  state.counters["floor_ms"] = floorMs;
  state.counters["mean_ms"] = meanMs;
  // At 0 ms latency the floor is 0, so the overshoot is reported as 0 rather than divided by zero.
  state.counters["over_floor_%"] = floorMs > 0 ? 100 * (meanMs - floorMs) / floorMs : 0;
  // The simulated keyboard counts bad checksums over the whole run, connecting included.
  state.counters["bad_checksums"] = static_cast<double>(backend.Device(Product::Keyboard).BadChecksumCount());
}

void ReadInfo(benchmark::State& state) { Transfer(state, Operation::ReadInfo); }
void WriteKeyTable(benchmark::State& state) { Transfer(state, Operation::WriteKeyTable); }
void ReadKeyTable(benchmark::State& state) { Transfer(state, Operation::ReadKeyTable); }

// Arguments: connection (0 cable, 1 receiver), latency in ms.
void Links(benchmark::internal::Benchmark* b) {
  // The first argument is named "receiver", so 1 in the output means the receiver link.
  b->ArgNames({"receiver", "latency_ms"})->UseRealTime()->Unit(benchmark::kMillisecond);
  // Each operation runs at four settings: each link at 0 ms and at 1 ms.
  for (int64_t via : {0, 1})
    for (int64_t latency : {0, 1}) b->Args({via, latency});
}

BENCHMARK(ReadInfo)->Apply(Links);
BENCHMARK(WriteKeyTable)->Apply(Links);
BENCHMARK(ReadKeyTable)->Apply(Links);

}  // namespace
