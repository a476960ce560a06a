// Truncated, mutated and random descriptors, and random reports: the parser and the decoder never read out
// of bounds (the sanitizer builds watch), and whatever parses is consistent with itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "descriptor_files.h"
#include "hid/input_report.h"
#include "hid/product_descriptors.h"
#include "hid/report_descriptor.h"

namespace tavlin::hid {
namespace {

using Bytes = std::vector<uint8_t>;

// Each .rdesc file in the descriptor directory plus the built-in descriptors of three products,
// used as seeds that the tests cut, mutate or replace. The mutation test takes random() modulo
// corpus.size() and bytes.size(), so it needs a non-empty corpus of non-empty descriptors.
std::vector<Bytes> Corpus() {
  std::vector<Bytes> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(testing::DescriptorDir()))
    if (entry.path().extension() == ".rdesc")
      corpus.push_back(testing::ReadDescriptorFile(entry.path().filename()));
  for (uint16_t product : {uint16_t{0x505C}, uint16_t{0x221C}, uint16_t{0x1630}}) {
    auto bytes = ProductReportDescriptor(product);
    corpus.emplace_back(bytes.begin(), bytes.end());
  }
  return corpus;
}

// Every field lies within the report length the collection declares, and reports of that length decode.
void CheckConsistent(const ReportDescriptor& descriptor, std::mt19937& random) {
  // Collections must be numbered 1, 2, 3… in order.
  for (size_t i = 0; i < descriptor.collections.size(); ++i) {
    const TopLevelCollection& collection = descriptor.collections[i];
    ASSERT_EQ(collection.number, i + 1);
    for (const InputField& field : collection.inputFields) {
      // Computed in 64 bits so that bitSize times count cannot wrap. Example: offset 8, size 16,
      // count 1 ends at bit 24; a declared length of 4 bytes allows (4 - 1) * 8 = 24 bits, since
      // one byte is always counted for the report ID.
      const uint64_t end = uint64_t{field.bitOffset} + uint64_t{field.bitSize} * field.count;
      // Checked first so that the unsigned subtraction on the next line cannot wrap below zero.
      ASSERT_GE(collection.inputReportLength, 1);
      ASSERT_LE(end, (collection.inputReportLength - 1u) * 8u);
    }
    auto data = PrepareInputData(collection);
    const uint8_t id = collection.reportIds.empty() ? 0 : collection.reportIds.front();
    // Empty, one-byte, half-length and full reports; only the full length must decode, and the
    // shorter ones probe the decoder's bounds.
    for (size_t length : {size_t{0}, size_t{1}, size_t{collection.inputReportLength} / 2,
                          size_t{collection.inputReportLength}}) {
      Bytes report(length);
      for (uint8_t& b : report) b = static_cast<uint8_t>(random());
      // Puts an ID this collection declares in the first byte, so a random report is taken as one
      // of this collection's reports.
      if (!report.empty() && !collection.reportIds.empty()) report[0] = id;
      const bool ok = UnpackInputReport(collection, report, data);
      // length > 0 leaves out collections that declare no input report, where an empty report need
      // not decode.
      if (length == collection.inputReportLength && length > 0) {
        EXPECT_TRUE(ok);
      }
      // Whatever the unpack returns, each usage list keeps its declared size, and EventCode runs
      // on the result only to be watched for bad reads.
      for (const HidData& d : data) ASSERT_EQ(d.usages.size(), d.maxUsageLength);
      (void)EventCode(data);
    }
  }
}

// Every proper prefix of every seed, from 0 bytes up to one byte short, is either refused or
// consistent; fixed seeds make each run repeat.
TEST(MalformedInput, EveryTruncationParsesOrIsRefused) {
  std::mt19937 random(1);
  for (const Bytes& full : Corpus()) {
    ASSERT_TRUE(ParseReportDescriptor(full).has_value());
    for (size_t length = 0; length < full.size(); ++length) {
      const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
      if (auto descriptor = ParseReportDescriptor(cut)) CheckConsistent(*descriptor, random);
    }
  }
}

TEST(MalformedInput, MutatedDescriptorsParseOrAreRefused) {
  std::mt19937 random(2);
  const auto corpus = Corpus();
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = corpus[random() % corpus.size()];
    // One to four random bytes overwritten per round; the same position can be hit twice.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    if (auto descriptor = ParseReportDescriptor(bytes)) {
      ++parsed;
      CheckConsistent(*descriptor, random);
    }
  }
  EXPECT_GT(parsed, 0);  // the mutations reach the decoder too, not only the refusals
}

TEST(MalformedInput, RandomBytesParseOrAreRefused) {
  std::mt19937 random(3);
  for (int round = 0; round < 3000; ++round) {
    // Lengths from 0 to 199 bytes.
    Bytes bytes(random() % 200);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    if (auto descriptor = ParseReportDescriptor(bytes)) CheckConsistent(*descriptor, random);
  }
}

}  // namespace
}  // namespace tavlin::hid
