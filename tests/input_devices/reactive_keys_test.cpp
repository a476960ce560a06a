// The keyboard's reactive light modes fed from its own key presses: the simulated keyboard's driver, with
// the program's light effects engine, reads event nodes faked by umockdev while a mode that follows key
// presses is shown, and the keys pressed light up in the light entries the page paints. The nodes are
// read only while such a mode is shown, and never taken from the desktop.
#include <gtest/gtest.h>

#include "fake_input_devices.h"
#include "keyboard_fixture.h"
#include "products/keyboard/keyboard_effects_engine.h"

namespace tavlin::devices::testing {
namespace {

using input::testing::FakeInputDevices;
using input::testing::KeyReport;
using input::testing::NodeKind;
using input::testing::WatchedNodes;
using input::testing::Join;

constexpr uint16_t kVendor = 0x320F, kProduct = 0x505C;
// Keys and their lights (key j of the picture has light j): A 64, B 89, C 87.
constexpr std::size_t kLightOfA = 64, kLightOfB = 89, kLightOfC = 87;
constexpr uint8_t kReactiveKeys = 7, kStatic = 6;

struct ReactiveKeys : ::testing::Test {
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
    fake.AddProduct(kVendor, kProduct, {NodeKind::kKeyboard}, &nodes);
    KeyboardDriverOptions options;
    options.inputNodes = [this] { return nodes; };
    options.inputAccess = &watched;
    f = std::make_unique<KeyboardFixture>(sim::Connection::Cable, true, options);
    f->driver->SetLightEffects(std::make_shared<KeyboardEffectsEngine>(f->driver->lightState()));
    f->WriteProfile(KeyboardProfile{});
  }
  uint8_t Brightness(std::size_t light) const {
    return lighting::LightEntry::FromPacked(f->driver->GetLightEntry(light)).brightness;
  }
  void SetMode(uint8_t mode) { f->driver->SetLightSettings(PadLight(mode, 4, 4, 0, 0x10, 0x20, 0x30)); }

  FakeInputDevices fake;
  WatchedNodes watched;
  std::vector<std::string> nodes;
  std::unique_ptr<KeyboardFixture> f;
};

TEST_F(ReactiveKeys, TheKeysPressedLightUpAndNoOthers) {
  // A and B held; C pressed and let go.
  fake.Play(nodes[0], Join({KeyReport(0.0, KEY_A, 0x04, true), KeyReport(0.02, KEY_B, 0x05, true)}));
  f->driver->SetEffectiveFocus(true);
  f->driver->InitialSync();
  SetMode(kReactiveKeys);
  ASSERT_TRUE(f->driver->followingKeyPresses());
  ASSERT_TRUE(Eventually([&] { return Brightness(kLightOfA) > 0 && Brightness(kLightOfB) > 0; }));
  EXPECT_EQ(Brightness(kLightOfC), 0);
  // Only read, never taken: the keys still type where the user types.
  EXPECT_EQ(watched.Log(), std::vector<std::string>{});
}

// Read only while a mode that follows key presses is shown on a page someone looks at.
TEST_F(ReactiveKeys, TheKeysAreReadOnlyWhileAModeFollowsThemOnAPageLookedAt) {
  f->driver->SetEffectiveFocus(true);
  f->driver->InitialSync();
  SetMode(kStatic);
  EXPECT_FALSE(f->driver->followingKeyPresses());
  SetMode(kReactiveKeys);
  EXPECT_TRUE(f->driver->followingKeyPresses());
  f->driver->SetEffectiveFocus(false);
  EXPECT_FALSE(f->driver->followingKeyPresses());
  f->driver->SetEffectiveFocus(true);
  EXPECT_TRUE(f->driver->followingKeyPresses());
  SetMode(kStatic);
  EXPECT_FALSE(f->driver->followingKeyPresses());
  EXPECT_EQ(watched.Log(), (std::vector<std::string>{"close " + nodes[0], "close " + nodes[0]}));
}

}  // namespace
}  // namespace tavlin::devices::testing
