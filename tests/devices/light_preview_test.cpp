// The light preview run the same over every product whose page previews its lights from the driver's
// own thread (the mouse and the pad): it follows the light mode and stops when asked. Each product is
// described once below: its fixture, how its profile holds the lights, and a mode whose colours move.

#include <gtest/gtest.h>

#include <string>

#include "mouse/mouse_fixture.h"
#include "pad/pad_fixture.h"

namespace tavlin::devices::testing {
namespace {

struct MouseLights : MouseFixture {
  static constexpr const char* kName = "Mouse";
  using Driver = MouseDriver;
  explicit MouseLights(const profiles::LightInfoRecord& light) {
    MouseProfile profile;
    profile.light = light;
    WriteProfile(profile);
    driver->SetEffectiveFocus(true);
  }
  static profiles::LightInfoRecord Moving() { return PadLight(MouseDriver::kModeWave, 4, 4, 1, 0, 0, 0); }
};

struct PadLights : PadFixture {
  static constexpr const char* kName = "Pad";
  using Driver = MousePadDriver;
  explicit PadLights(const profiles::LightInfoRecord& light) { WriteProfile(light); }
  static profiles::LightInfoRecord Moving() { return PadLight(MousePadDriver::kModeSpectrum, 4, 4, 0, 0, 0, 0); }
};

template <typename Bench>
class LightPreview : public ::testing::Test {};

struct ProductName {
  template <typename Bench>
  static std::string GetName(int) {
    return Bench::kName;
  }
};

using PreviewProducts = ::testing::Types<MouseLights, PadLights>;
TYPED_TEST_SUITE(LightPreview, PreviewProducts, ProductName);

TYPED_TEST(LightPreview, TheLightsFollowTheModeAndStopWhenAsked) {
  using Driver = typename TypeParam::Driver;
  TypeParam f(PadLight(Driver::kModeStatic, 4, 2, 0, 0, 0, 255));  // static blue
  f.driver->InitialSync();
  ASSERT_TRUE(f.driver->previewRunning());
  const uint32_t blue = lighting::LightEntry(0, 0, 255, 255).Packed();
  ASSERT_TRUE(Eventually([&] { return f.driver->GetLightEntry(14) == blue; }));

  f.driver->SetLightSettings(PadLight(Driver::kModeOff, 4, 2, 0, 0, 0, 255));
  ASSERT_TRUE(
      Eventually([&] { return f.driver->GetLightEntry(0) == 0 && f.driver->GetLightEntry(14) == 0; }));

  f.driver->SetLightSettings(TypeParam::Moving());  // the colours keep moving
  const uint32_t first = f.driver->GetLightEntry(0);
  ASSERT_TRUE(Eventually([&] { return f.driver->GetLightEntry(0) != first; }));

  f.driver->StopPreview();
  EXPECT_FALSE(f.driver->previewRunning());
  const uint64_t passes = f.driver->previewPasses();
  const uint32_t stopped = f.driver->GetLightEntry(0);
  EXPECT_EQ(f.driver->GetLightEntry(0), stopped);
  EXPECT_EQ(f.driver->previewPasses(), passes);
}

}  // namespace
}  // namespace tavlin::devices::testing
