// The keyboard's and the mouse's page keep their light settings in the product's profile file: loaded
// and shown from it, and saved back into it with the rest of the profile kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/receiver_product_driver.h"
#include "files/storage.h"
#include "pad/pad_fixture.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_driver.h"
#include "products/mouse/mouse_profile_data.h"

namespace tavlin::devices::testing {
namespace {

constexpr const char* kUuid = "2026_05_06_07_08_09_100";

// One product under test: name becomes the test-name suffix, folder is the profile folder under
// the data home, and make builds a driver with fresh profile data that Configured then sets up.
struct ProductCase {
  const char* name;
  const char* folder;
  const char* otherKey;  // a key of the product's own that a light change must keep
  DriverPtr (*make)();
};

DriverPtr MakeMouse() {
  return MakeDriverPtr<MouseDriver>(std::make_unique<profiles::CMouseProfiledata>());
}
DriverPtr MakeKeyboard() {
  return MakeDriverPtr<KeyboardDriver>(std::make_unique<profiles::CKeyboardProfiledata>());
}

// Gives the driver the shared uuid and 15 lights, and routes its page output into page, so what
// InitialSync shows can be checked through page.light.
DriverPtr Configured(const ProductCase& c, RecordingPage& page) {
  auto driver = c.make();
  DriverSetup setup;
  setup.folderName = c.folder;
  setup.profileUuid = kUuid;
  setup.lightCount = 15;
  driver->Configure(setup);
  driver->SetPageSink(&page);
  return driver;
}

class ReceiverProductProfile : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ReceiverProductProfile, LightSettingsAreShownFromTheProfileAndSavedIntoIt) {
  const ProductCase& c = GetParam();
  DataHome home;
  const auto path = profiles::ProductFolder(c.folder) / (std::string(kUuid) + ".Json");
  {
    RecordingPage page;
    auto driver = Configured(c, page);
    driver->InitialSync();  // no file yet: made from the template and shown
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(page.light.has_value());
    EXPECT_EQ(*page.light, driver->LightSettings());

    // The first, second and last arguments come back below as mode 3, brightness 2 and blue 0x56;
    // the file holds the first as SelectItem and the sixth as Green.
    const profiles::LightInfoRecord chosen = PadLight(3, 2, 1, 0, 0x12, 0x34, 0x56);
    driver->SetLightSettings(chosen);
    driver->SaveProfile();
  }
  const Json::Value saved = profiles::ReadJson(path);
  const Json::Value& device = saved["Device"][0];
  EXPECT_EQ(device["LightInfo"]["SelectItem"].asInt(), 3);
  EXPECT_EQ(device["LightInfo"]["Green"].asInt(), 0x34);
  // A light save rewrites the profile but keeps the rest of the device entry, such as DPIStages
  // for the mouse or KeyList for the keyboard.
  EXPECT_TRUE(device.isMember(c.otherKey));

  RecordingPage page;
  auto driver = Configured(c, page);
  driver->InitialSync();
  ASSERT_TRUE(page.light.has_value());
  EXPECT_EQ(page.light->mode, 3);
  EXPECT_EQ(page.light->brightness, 2);
  EXPECT_EQ(page.light->blue, 0x56);
}

// The uuid holds a parent-folder step, and the driver is expected to refuse it: LoadProfile
// returns false and SaveProfile leaves the product folder empty.
TEST_P(ReceiverProductProfile, NoProfileIdentityTouchesNoFile) {
  const ProductCase& c = GetParam();
  DataHome home;
  RecordingPage page;
  auto driver = c.make();
  DriverSetup setup;
  setup.folderName = c.folder;
  setup.profileUuid = "../escape";
  driver->Configure(setup);
  driver->SetPageSink(&page);
  EXPECT_FALSE(driver->LoadProfile());
  driver->SaveProfile();
  EXPECT_TRUE(std::filesystem::is_empty(profiles::ProductFolder(c.folder)));  // asking makes the folder
}

INSTANTIATE_TEST_SUITE_P(Products, ReceiverProductProfile,
                         ::testing::Values(ProductCase{"Mouse", "mouse", "DPIStages", MakeMouse},
                                           ProductCase{"Keyboard", "keyboard", "KeyList", MakeKeyboard}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace tavlin::devices::testing
