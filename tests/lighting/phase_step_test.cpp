// The wrapping phase step every animated effect uses.
#include "lighting/phase_step.h"

#include <gtest/gtest.h>

namespace tavlin::lighting {
namespace {

struct PhaseCase {
  uint8_t direction;
  uint8_t limit;
  uint8_t value;
  uint8_t step;
  uint8_t expected;
};

TEST(StepPhase, WrapsAtTheLimitInBothDirections) {
  const PhaseCase cases[] = {
      {0, 128, 0, 1, 127},     // backward from 0 continues at the top of the breath
      {0, 128, 5, 1, 4},       //
      {1, 128, 126, 1, 127},   //
      {1, 128, 127, 1, 0},     // forward past the top wraps to 0
      {1, 192, 191, 1, 0},     //
      {0, 192, 0, 1, 191},     //
      {0, 96, 0, 3, 93},       // backward with a larger step: limit - step
      {0, 192, 3, 7, 185},     // passed below 0 by 4: still limit - step, not limit - 4
      {1, 192, 186, 9, 0},     // reaching the limit exactly or beyond gives 0
      {1, 192, 176, 16, 0},    //
      {1, 192, 160, 16, 176},  //
      {1, 25, 24, 1, 0},       //
      {1, 128, 150, 1, 0},     // a phase left by a longer effect starts again at 0
      {0, 128, 150, 1, 127},   //
  };
  for (const PhaseCase& c : cases) {
    EXPECT_EQ(StepPhase(c.direction, c.limit, c.value, c.step), c.expected)
        << "direction " << int{c.direction} << " limit " << int{c.limit} << " value " << int{c.value}
        << " step " << int{c.step};
  }
}

TEST(StepPhase, ForwardVisitsEveryPhaseOnceAround) {
  uint8_t phase = 0;
  for (int i = 1; i < 192; ++i) {
    phase = StepPhase(1, 192, phase);
    ASSERT_EQ(phase, i);
  }
  EXPECT_EQ(StepPhase(1, 192, phase), 0);
}

}  // namespace
}  // namespace tavlin::lighting
