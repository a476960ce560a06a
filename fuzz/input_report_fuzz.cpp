// Input reports of our products' interfaces as the channel reads them: the channel keeps a collection's
// own report IDs and skips the others, and the decoder turns what is kept into usages and values.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz_support.h"
#include "hid/hid_channel.h"
#include "hid/input_report.h"
#include "hid/product_descriptors.h"
#include "hid/report_descriptor.h"

using namespace tavlin;

namespace {

constexpr std::array<uint16_t, 6> kProducts = {0x505C, 0x5001, 0x221C, 0x221D, 0x1004, 0x1630};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputCursor cursor({data, size});
  const uint16_t product = kProducts[cursor.Byte() % kProducts.size()];
  const auto descriptor = hid::ParseReportDescriptor(hid::ProductReportDescriptor(product));
  if (!descriptor || descriptor->collections.empty()) std::abort();  // our own descriptors always parse
  const auto& collection = descriptor->collections[cursor.Byte() % descriptor->collections.size()];
  const auto reports = cursor.Rest();

  hid::HidChannel channel;
  channel.Open(std::make_unique<fuzz::InputPort>(reports), collection, "fuzz");
  auto buffer = channel.InputReportBuffer();
  for (size_t attempt = 0; attempt < reports.size(); ++attempt) {
    size_t bytes = 0;
    if (!channel.Read(buffer.data(), buffer.size(), &bytes, 0)) continue;
    channel.UnpackInputReport(buffer.data(), bytes);
    (void)channel.EventCode();
  }
  channel.Close();
  return 0;
}
