// The UI thread replaces the programs while the preview thread plays them and the UI paints the
// lights: the locks keep each list whole, and the light entries are read without tearing.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "light_test_support.h"
#include "lighting/light_list_player.h"
#include "lighting/recorded_effect_player.h"

namespace tavlin::lighting {
namespace {

using testing::Entry;
using testing::Step;

constexpr int kPasses = 20000;
constexpr int kReplacements = 2000;

// Every entry the programs below draw: a whole light shows one of these, never a mix.
bool IsDrawnColour(const LightEntry& light) {
  const Rgb c = light.colour();
  return light == kLightOff || c == Rgb{255, 0, 0} || c == Rgb{0, 255, 0} || c == Rgb{0, 0, 255} ||
         c == Rgb{0, 255, 255};
}

TEST(LightProgramThreads, ReplacingWhilePlayingKeepsListsWholeAndLightsUntorn) {
  LightState state(20);
  RecordedEffectPlayer effect;
  LightListPlayer list;
  std::latch bothRunning(2);

  std::thread preview([&] {
    bothRunning.arrive_and_wait();
    for (int pass = 0; pass < kPasses; ++pass) {
      const auto now = static_cast<TickMs>(pass);
      effect.PlayRecordedEffect(state, 4, now);
      list.ApplyLightList(state.entries, now);
    }
  });

  int torn = 0;
  bothRunning.arrive_and_wait();
  for (int replaced = 0; replaced < kReplacements; ++replaced) {
    const bool odd = (replaced % 2) != 0;
    effect.ReplaceSteps(
        odd ? std::vector<profiles::EffectStep>{Step(1, 4, 0, {255, 0, 0}), Step(1, 4, 3, {0, 255, 0})}
            : std::vector<profiles::EffectStep>{});
    list.ReplaceList({Entry(1, 0, {0, 0, 255}), Entry(4, 0), Entry(2, 4, {0, 255, 255})}, state.entries,
                     static_cast<TickMs>(replaced));
    for (const LightEntry& light : state.entries.Snapshot()) torn += IsDrawnColour(light) ? 0 : 1;
  }
  preview.join();

  EXPECT_EQ(torn, 0);
  EXPECT_LT(effect.CurrentStepIndex(), std::max<std::size_t>(effect.StepCount(), 1));
  EXPECT_EQ(list.EntryCount(), 3u);
}

}  // namespace
}  // namespace tavlin::lighting
