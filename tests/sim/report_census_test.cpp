// The bench's census of what the simulated products receive: the reports counted per product, and the
// CPU time their firmware spends on them inside the program's writing threads, which the bench counts
// apart from the program's own.
#include "sim/report_census.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "sim/firmware_config.h"
#include "sim/sim_device.h"

namespace tavlin::sim {
namespace {

struct Row {
  uint64_t reports = 0;
  double seconds = 0;
  double firmwareSeconds = 0;
};

class ReportCensusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() / ("tavlin-census-" + std::to_string(getpid()));
    std::filesystem::remove(file_);
    ::unsetenv("TAVLIN_SIM_REPORT_COUNT_AFTER_MS");
  }
  void TearDown() override {
    ::unsetenv("TAVLIN_SIM_REPORT_COUNT");
    std::filesystem::remove(file_);
  }
  void Enable() { ::setenv("TAVLIN_SIM_REPORT_COUNT", file_.c_str(), 1); }
  std::map<std::string, Row> Rows() const {
    std::map<std::string, Row> rows;
    std::ifstream in(file_);
    std::string name;
    Row row;
    while (in >> name >> row.reports >> row.seconds >> row.firmwareSeconds) rows[name] = row;
    return rows;
  }
  // Five light reports reach a simulated headset that reports to `census`.
  static void FeedHeadset(const std::shared_ptr<ReportCensus>& census) {
    SimDevice headset(Product::Headset, DefaultFirmwareConfig(Product::Headset));
    headset.SetCensus(census);
    std::vector<uint8_t> light(17, 0);
    light[0] = 0xFF;
    for (int i = 0; i < 5; ++i) headset.HandleOutputReport(Connection::Cable, light);
  }

  std::filesystem::path file_;
};

TEST_F(ReportCensusTest, CountsEachProductsReportsAndTheTimeItsFirmwareSpent) {
  Enable();
  {
    auto census = std::make_shared<ReportCensus>();
    FeedHeadset(census);
    census->Count(Product::Keyboard);
  }
  const std::map<std::string, Row> rows = Rows();
  ASSERT_EQ(rows.size(), kProductCount);
  const Row& headset = rows.at(std::string(ProductName(Product::Headset)));
  EXPECT_EQ(headset.reports, 5u);
  EXPECT_GT(headset.firmwareSeconds, 0.0);
  EXPECT_LT(headset.firmwareSeconds, 1.0);
  const Row& keyboard = rows.at(std::string(ProductName(Product::Keyboard)));
  EXPECT_EQ(keyboard.reports, 1u);
  EXPECT_EQ(keyboard.firmwareSeconds, 0.0);  // counted, but no firmware answered
  EXPECT_EQ(rows.at(std::string(ProductName(Product::Mouse))).reports, 0u);
}

TEST_F(ReportCensusTest, BeforeItsStartAndWithoutTheVariableNothingIsCounted) {
  Enable();
  ::setenv("TAVLIN_SIM_REPORT_COUNT_AFTER_MS", "3600000", 1);
  { FeedHeadset(std::make_shared<ReportCensus>()); }
  const Row headset = Rows().at(std::string(ProductName(Product::Headset)));
  EXPECT_EQ(headset.reports, 0u);
  EXPECT_EQ(headset.firmwareSeconds, 0.0);

  std::filesystem::remove(file_);
  ::unsetenv("TAVLIN_SIM_REPORT_COUNT");
  { FeedHeadset(std::make_shared<ReportCensus>()); }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

}  // namespace
}  // namespace tavlin::sim
