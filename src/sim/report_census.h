#pragma once

// Counts the output reports each simulated product receives, for the whole-program bench: when the
// environment names a file (TAVLIN_SIM_REPORT_COUNT), the reports that arrive once the run is
// TAVLIN_SIM_REPORT_COUNT_AFTER_MS old are counted, and the counts are written there when the simulator
// ends, one line per product: its name, the reports counted and the seconds counted over. Without the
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

 private:
  std::string file_;
  Clock::time_point from_{};
  std::array<std::atomic<uint64_t>, kProductCount> counts_{};
};

}  // namespace tavlin::sim
