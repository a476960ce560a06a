#include "sim/report_census.h"

#include <cstdlib>
#include <fstream>

namespace tavlin::sim {

ReportCensus::ReportCensus() {
  const char* file = std::getenv("TAVLIN_SIM_REPORT_COUNT");
  if (!file || !*file) return;
  file_ = file;
  const char* after = std::getenv("TAVLIN_SIM_REPORT_COUNT_AFTER_MS");
  from_ = Clock::now() + std::chrono::milliseconds(after ? std::atoll(after) : 0);
}

ReportCensus::~ReportCensus() {
  if (file_.empty()) return;
  const double seconds = std::chrono::duration<double>(Clock::now() - from_).count();
  std::ofstream out(file_);
  for (Product product : kAllProducts)
    out << ProductName(product) << ' ' << counts_[Index(product)].load() << ' ' << seconds << '\n';
}

void ReportCensus::Count(Product product) {
  if (file_.empty() || Clock::now() < from_) return;
  counts_[Index(product)].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tavlin::sim
