#pragma once

// Counts the output reports each simulated product receives, for the whole-program bench: when the
// environment names a file (TAVLIN_SIM_REPORT_COUNT), the reports that arrive once the run is
// TAVLIN_SIM_REPORT_COUNT_AFTER_MS old are counted, and the counts are written there when the simulator
// ends, one line per product: its name, the reports counted, the seconds counted over and the CPU
// seconds its firmware spent on them. The simulated firmware answers inside the program's writing
// threads, so its time is taken on that thread's CPU clock for the bench to count it apart. Without the
// variable nothing is counted.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "sim/sim_types.h"

namespace tavlin::sim {

class ReportCensus {
 public:
  using Clock = std::chrono::steady_clock;

  // Reads the environment; inactive without it.
  ReportCensus();
  ~ReportCensus();
  ReportCensus(const ReportCensus&) = delete;
  ReportCensus& operator=(const ReportCensus&) = delete;

  // One output report reached `product`; any thread.
  void Count(Product product);

  // Times the firmware's work on one report of `product`, from construction to destruction, when the
  // census counts; nothing otherwise.
  class FirmwareTime {
   public:
    FirmwareTime(ReportCensus* census, Product product);
    ~FirmwareTime();
    FirmwareTime(const FirmwareTime&) = delete;
    FirmwareTime& operator=(const FirmwareTime&) = delete;

   private:
    ReportCensus* census_;
    Product product_;
    int64_t startNs_ = 0;
  };

 private:
  std::string file_;
  Clock::time_point from_{};
  bool Counting() const;

  std::array<std::atomic<uint64_t>, kProductCount> counts_{};
  std::array<std::atomic<int64_t>, kProductCount> firmwareNs_{};
};

}  // namespace tavlin::sim
