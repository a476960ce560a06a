// The mouse's DPI scale: steps to DPI and back with the limits the mouse reports, including the extended
// scale of sensor 13093 above step 48.
#include "products/mouse/mouse_dpi.h"

#include <gtest/gtest.h>

namespace tavlin::devices {
namespace {

// By the cases below, the second value is the DPI per step and the fourth the DPI of step 0. For
// example, kPlain's step 10 is 100 + 10 * 50 = 600.
constexpr SensorLimits kExtended{13093, 100, 124, 200};
constexpr SensorLimits kPlain{3389, 50, 200, 100};

// Bytes 9 and 10 give the sensor code, low byte first. The third and fourth values are 16-bit,
// with low bytes 12 and 14 and high bytes 13 and 15, so setting each high byte to 1 adds 256: 124
// becomes 380 and 200 becomes 456.
TEST(MouseDpi, LimitsComeFromTheInformationBlock) {
  hid::DeviceInfoBlock info{};
  info[9] = 0x25;  // 13093 = 0x3325
  info[10] = 0x33;
  info[11] = 100;
  info[12] = 124;
  info[14] = 200;
  EXPECT_EQ(SensorLimitsOf(info), kExtended);
  info[13] = 0x01;
  info[15] = 0x01;
  EXPECT_EQ(SensorLimitsOf(info), (SensorLimits{13093, 100, 380, 456}));
}

// Above step 48 the extended sensor climbs 200 per step from 5000, so step 124 is 5000 + 76 * 200
// = 20200.
TEST(MouseDpi, StepsShowAsDpi) {
  struct Case {
    const char* name;
    SensorLimits limits;
    int step;
    int dpi;
  };
  const Case cases[] = {
      {"extended, lowest step", kExtended, 0, 200},
      {"extended, step 48 still plain", kExtended, 48, 5000},
      {"extended, first step above", kExtended, 49, 5200},
      {"extended, highest step", kExtended, 124, 20200},
      {"another sensor", kPlain, 10, 600},
      {"another sensor past 48", kPlain, 60, 3100},
  };
  for (const Case& c : cases) EXPECT_EQ(StepToDpi(c.limits, c.step), c.dpi) << c.name;
}

// A typed DPI rounds down to a step and is clamped between 0 and highestStep. For kPlain, 649
// gives (649 - 100) / 50 = 10, and limits with no DPI step give 0.
TEST(MouseDpi, TypedDpiBecomesTheStepThatShowsIt) {
  struct Case {
    const char* name;
    SensorLimits limits;
    int dpi;
    int step;
  };
  const Case cases[] = {
      {"below the lowest DPI", kPlain, 50, 0},
      {"empty edit", kPlain, 0, 0},
      {"between steps rounds down", kPlain, 649, 10},
      {"extended, 5000", kExtended, 5000, 48},
      {"extended, 5100 is still step 48", kExtended, 5100, 48},
      {"extended, 5200 is step 49", kExtended, 5200, 49},
      {"extended, 5399", kExtended, 5399, 49},
      {"extended, highest", kExtended, 20200, 124},
      {"past the highest step", kExtended, 90000, 124},
      {"plain sensor past the highest step", kPlain, 90000, 200},
      {"no DPI step reported", SensorLimits{}, 800, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DpiToStep(c.limits, c.dpi), c.step) << c.name;
}

TEST(MouseDpi, EveryStepComesBackFromTheDpiItShows) {
  for (const SensorLimits& limits : {kExtended, kPlain}) {
    for (int step = 0; step <= limits.highestStep; ++step)
      EXPECT_EQ(DpiToStep(limits, StepToDpi(limits, step)), step) << "sensor " << limits.sensorCode;
  }
  EXPECT_EQ(HighestDpi(kExtended), 20200);
}

// The enabled flag comes first. The check of the current stage and of the only enabled stage
// cannot be used, and neither can checks with no stage behind them.
TEST(MouseDpi, TheCurrentAndTheLastEnabledStageCannotBeSwitchedOff) {
  using profiles::DpiStageRecord;
  const auto stages = [](std::initializer_list<uint8_t> enabled) {
    std::vector<DpiStageRecord> list;
    for (uint8_t on : enabled) list.push_back(DpiStageRecord{on, 0, 1, 1, 0, 0, 0});
    return list;
  };
  EXPECT_EQ(EnableChecksUsable(stages({1, 1, 1, 1, 1}), 2),
            (std::array<bool, 5>{true, true, false, true, true}));
  // Four of five disabled: the fifth stays in the cycle.
  EXPECT_EQ(EnableChecksUsable(stages({0, 0, 0, 0, 1}), 0),
            (std::array<bool, 5>{false, true, true, true, false}));
  // Two stages only: the others have no check to use.
  EXPECT_EQ(EnableChecksUsable(stages({1, 1}), 0), (std::array<bool, 5>{false, true, false, false, false}));
}

}  // namespace
}  // namespace tavlin::devices
