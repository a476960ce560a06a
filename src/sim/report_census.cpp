/*
 * Implements the census: the constructor reads both variables and fixes the moment counting
 * begins, Count and FirmwareTime add to per-product atomics only from then on, and the destructor
 * writes the totals.
 */
#include "sim/report_census.h"

#include <time.h>

#include <cstdlib>
#include <fstream>

namespace tavlin::sim {
namespace {

int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

ReportCensus::ReportCensus() {
  const char* file = std::getenv("TAVLIN_SIM_REPORT_COUNT");
  if (!file || !*file) return;
  file_ = file;
  const char* after = std::getenv("TAVLIN_SIM_REPORT_COUNT_AFTER_MS");
  // An unset delay counts from construction; atoll gives 0 for a non-numeric value, which also
  // starts at once.
  from_ = Clock::now() + std::chrono::milliseconds(after ? std::atoll(after) : 0);
}

ReportCensus::~ReportCensus() {
  if (file_.empty()) return;
  // The seconds are taken from the start moment, not from construction.
  const double seconds = std::chrono::duration<double>(Clock::now() - from_).count();
  std::ofstream out(file_);
  for (Product product : kAllProducts)
    out << ProductName(product) << ' ' << counts_[Index(product)].load() << ' ' << seconds << ' '
        << static_cast<double>(firmwareNs_[Index(product)].load()) / 1e9 << '\n';
}

bool ReportCensus::Counting() const { return !file_.empty() && Clock::now() >= from_; }

void ReportCensus::Count(Product product) {
  if (!Counting()) return;
  counts_[Index(product)].fetch_add(1, std::memory_order_relaxed);
}

ReportCensus::FirmwareTime::FirmwareTime(ReportCensus* census, Product product)
    : census_(census && census->Counting() ? census : nullptr), product_(product) {
  if (census_) startNs_ = ThreadCpuNs();
}

ReportCensus::FirmwareTime::~FirmwareTime() {
  if (census_)
    census_->firmwareNs_[Index(product_)].fetch_add(ThreadCpuNs() - startNs_, std::memory_order_relaxed);
}

}  // namespace tavlin::sim
