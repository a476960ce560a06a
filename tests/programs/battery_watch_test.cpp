// The battery news of a wireless product, walked down and up with the product out of reach in between.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "devices/battery_watch.h"

namespace tavlin::devices {
namespace {

constexpr std::uint8_t kFull = 0, kCharging = 1, kOnBattery = 2;

struct Step {
  std::optional<std::array<std::uint8_t, 2>> record;  // none: out of reach, nothing read
  std::optional<BatteryNews> news;
};

TEST(BatteryWatch, EachWarningOncePerDischargeAndChargedOncePerCharge) {
  using N = BatteryNews;
  const Step walk[] = {
      {{{80, kOnBattery}}, std::nullopt},
      {{{16, kOnBattery}}, std::nullopt},
      {{{15, kOnBattery}}, N::kLow},
      {{{16, kOnBattery}}, std::nullopt},  // wavering around the threshold
      {{{15, kOnBattery}}, std::nullopt},
      {{{12, kOnBattery}}, std::nullopt},
      {std::nullopt, std::nullopt},  // out of reach
      {{{0, kOnBattery}}, std::nullopt},  // asleep: a 0 % read is no reading
      {{{6, kOnBattery}}, std::nullopt},
      {{{5, kOnBattery}}, N::kVeryLow},
      {{{3, kOnBattery}}, std::nullopt},
      {{{4, kCharging}}, std::nullopt},
      {{{30, kCharging}}, std::nullopt},
      {{{100, kCharging}}, std::nullopt},
      {{{100, kFull}}, N::kCharged},
      {{{100, kFull}}, std::nullopt},
      {{{99, kOnBattery}}, std::nullopt},
      {{{14, kOnBattery}}, N::kLow},  // a new discharge warns again
      {{{4, kOnBattery}}, N::kVeryLow},
      {{{8, kOnBattery}}, std::nullopt},
      {{{5, kOnBattery}}, std::nullopt},  // not risen far enough since the warning
      {std::nullopt, std::nullopt},
      {{{100, kFull}}, std::nullopt},  // found full without a charge seen: nothing to announce
      {{{18, kOnBattery}}, std::nullopt},
      {{{2, kOnBattery}}, N::kVeryLow},  // past both at once: the graver one only
      {{{15, kOnBattery}}, std::nullopt},
  };
  BatteryWatch watch;
  int at = 0;
  for (const Step& step : walk) {
    std::optional<BatteryNews> news;
    if (step.record) news = watch.Read(*step.record);
    EXPECT_EQ(news, step.news) << "step " << at;
    ++at;
  }
}

TEST(BatteryWatch, TheLevelIsTheLastRealReading) {
  BatteryWatch watch;
  EXPECT_FALSE(watch.Level());
  const std::array<std::uint8_t, 6> record{62, kCharging, 0, 1, 0, 0};
  watch.Read(record);
  ASSERT_TRUE(watch.Level());
  EXPECT_EQ(watch.Level()->percent, 62);
  EXPECT_TRUE(watch.Level()->charging);
  const std::array<std::uint8_t, 6> asleep{0, kOnBattery, 0, 1, 0, 0};
  watch.Read(asleep);
  EXPECT_EQ(watch.Level()->percent, 62);
  watch.Forget();
  EXPECT_FALSE(watch.Level());
}

}  // namespace
}  // namespace tavlin::devices
