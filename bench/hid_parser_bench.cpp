// Parsing our products' report descriptors (done at every open) and decoding an event report (done by an
// event thread for every report it reads).

#include <benchmark/benchmark.h>

#include <vector>

#include "hid/input_report.h"
#include "hid/product_descriptors.h"
#include "hid/report_descriptor.h"

namespace {

using namespace tavlin::hid;

// Times a full parse on each iteration; the descriptor bytes are built once outside the loop, so
// only the parsing is measured.
void BM_ParseKeyboardDescriptor(benchmark::State& state) {
  const auto bytes = ProductReportDescriptor(0x505C);
  for (auto _ : state) benchmark::DoNotOptimize(ParseReportDescriptor(bytes));
}
BENCHMARK(BM_ParseKeyboardDescriptor);

void BM_DecodeEventReport(benchmark::State& state) {
  // Parsing happens once before timing, and the loop unpacks reports against collection index 2 of
  // the result.
  const auto collection = ParseReportDescriptor(ProductReportDescriptor(0x505C))->collections[2];
  // The input data is prepared once and reused, so each iteration measures only the unpack into an
  // existing buffer.
  auto data = PrepareInputData(collection);
  const std::vector<uint8_t> report = {kEventReportId, 0x01, 0x04};
  for (auto _ : state) {
    UnpackInputReport(collection, report, data);
    // DoNotOptimize keeps the decoded code in use, so the compiler cannot drop the unpack as dead
    // work.
    benchmark::DoNotOptimize(EventCode(data));
  }
}
BENCHMARK(BM_DecodeEventReport);

void BM_DecodeKeyboardKeys(benchmark::State& state) {
  const auto collection = ParseReportDescriptor(ProductReportDescriptor(0x505C))->collections[1];
  auto data = PrepareInputData(collection);
  // The report is sized from the collection's own input report length; the bytes not set below
  // stay zero.
  std::vector<uint8_t> report(collection.inputReportLength, 0);
  report[0] = kKeysReportId;
  report[1] = 0x02;
  report[2] = 0x10;
  for (auto _ : state) {
    UnpackInputReport(collection, report, data);
    // Reading the first usage of the first entry keeps the unpacked result observed.
    benchmark::DoNotOptimize(data.front().usages.front());
  }
}
BENCHMARK(BM_DecodeKeyboardKeys);

}  // namespace
