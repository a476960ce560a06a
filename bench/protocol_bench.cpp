// Transaction overhead of the command protocol over a device's own latency. The fake device takes one
// USB frame (1 ms) per report: 1 ms to take the request, its answer readable 1 ms later, so one exchange
// costs the device 2 ms. Counters:
//   device_ms       the device's nominal share (2 ms per packet)
//   raw_ms          the same packets written and read straight on the port, without the protocol
//   overhead_pct    (time - raw_ms) / raw_ms: what the protocol adds (budget < 10 %)
//   vs_nominal_pct  (time - device_ms) / device_ms: includes the host's timer overshoot on the fake's waits

#include <benchmark/benchmark.h>
#include <sys/prctl.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "hid/command_packet.h"
#include "hid/device_connection.h"
#include "hid/generic_commands.h"

namespace tavlin::hid {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReportTime = std::chrono::milliseconds(1);
constexpr double kDeviceMsPerPacket = 2.0;

// Answers every request with its command code and status 0, one report time after taking it.
class LatencyPort : public HidPort {
 public:
  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds) override {
    std::this_thread::sleep_until(Clock::now() + kReportTime);
    std::array<uint8_t, kPacketSize> answer{};
    answer[0] = kCommandReportId;
    answer[3] = report.size() > 3 ? report[3] : 0;
    std::lock_guard lock(mutex_);
    answers_.push_back({answer, Clock::now() + kReportTime});
    ready_.notify_all();
    return {IoStatus::Ok, report.size()};
  }
  IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) override {
    std::unique_lock lock(mutex_);
    const auto deadline = Clock::now() + timeout.value_or(std::chrono::hours(1));
    if (!ready_.wait_until(lock, deadline, [&] { return cancelled_ || !answers_.empty(); }))
      return {IoStatus::TimedOut, 0};
    if (cancelled_) return {IoStatus::Cancelled, 0};
    const auto due = answers_.front().due;
    lock.unlock();
    std::this_thread::sleep_until(due);
    lock.lock();
    const auto answer = answers_.front().bytes;
    answers_.pop_front();
    const size_t n = std::min(buffer.size(), answer.size());
    std::copy_n(answer.begin(), n, buffer.begin());
    return {IoStatus::Ok, n};
  }
  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    ready_.notify_all();
  }

 private:
  struct Answer {
    std::array<uint8_t, kPacketSize> bytes;
    Clock::time_point due;
  };
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Answer> answers_;
  bool cancelled_ = false;
};

TopLevelCollection CommandCollection() {
  TopLevelCollection c;
  c.number = 4;
  c.reportIds = {kCommandReportId};
  c.inputReportLength = kPacketSize;
  c.outputReportLength = kPacketSize;
  return c;
}

// Timer slack would otherwise add ~50 us to every 1 ms wait of the fake device.
void TightTimers() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds one bare write + read takes on the fake port, measured once.
double RawExchangeMs() {
  static const double ms = [] {
    TightTimers();
    LatencyPort port;
    std::array<uint8_t, kPacketSize> request{kCommandReportId, 0, 0, 0x01};
    std::array<uint8_t, kPacketSize> answer{};
    constexpr int kRounds = 300;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      port.Write(request, std::chrono::milliseconds(1000));
      port.Read(answer, std::chrono::milliseconds(1000));
    }
    return Ms(Clock::now() - start) / kRounds;
  }();
  return ms;
}

template <typename Operation>
void RunMeasured(benchmark::State& state, int packets, Operation operation) {
  TightTimers();
  Clock::duration total{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const int status = operation();
    total += Clock::now() - start;
    if (status != 1) state.SkipWithError("the fake device did not answer");
  }
  const double perOp = Ms(total) / static_cast<double>(state.iterations());
  const double raw = RawExchangeMs() * packets;
  const double nominal = kDeviceMsPerPacket * packets;
  state.counters["packets"] = packets;
  state.counters["device_ms"] = nominal;
  state.counters["raw_ms"] = raw;
  state.counters["op_ms"] = perOp;
  state.counters["overhead_pct"] = 100.0 * (perOp - raw) / raw;
  state.counters["vs_nominal_pct"] = 100.0 * (perOp - nominal) / nominal;
}

void Connect(DeviceConnection& connection, CommandLink link) {
  connection.Connect(link, std::make_unique<LatencyPort>(), CommandCollection(), "bench");
  connection.SetConnectionKind(link == CommandLink::Receiver ? DeviceConnection::kReceiverKind : 1);
}

void BM_RawPortExchange(benchmark::State& state) {
  TightTimers();
  LatencyPort port;
  std::array<uint8_t, kPacketSize> request{kCommandReportId, 0, 0, 0x01};
  std::array<uint8_t, kPacketSize> answer{};
  for (auto _ : state) {
    port.Write(request, std::chrono::milliseconds(1000));
    port.Read(answer, std::chrono::milliseconds(1000));
  }
}
BENCHMARK(BM_RawPortExchange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Exchange(benchmark::State& state) {
  DeviceConnection connection;
  Connect(connection, CommandLink::Cable);
  CommandPacket request = CommandPacket::Request(CommandCode::BeginConfig);
  request.Seal();
  CommandPacket response;
  RunMeasured(state, 1, [&] { return connection.Exchange(request.bytes, response.bytes); });
}
BENCHMARK(BM_Exchange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyTableWrite(benchmark::State& state) {
  const auto link = state.range(0) == 0 ? CommandLink::Cable : CommandLink::Receiver;
  state.SetLabel(link == CommandLink::Cable ? "cable" : "receiver");
  DeviceConnection connection;
  Connect(connection, link);
  std::array<uint8_t, DeviceConnection::kMaxDataSize> table{};
  const int packets = link == CommandLink::Cable ? 10 : 22;
  RunMeasured(state, packets, [&] { return WriteKeyTable(connection, table, 0); });
}
BENCHMARK(BM_KeyTableWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavlin::hid
