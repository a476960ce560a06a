// The one profile switch and the reset, run the same over every product that keeps a profile on itself:
// what the product's memory holds after each, and what of the profile file each leaves alone.

#include "devices/profile_switch.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "devices/manager_fixture.h"
#include "devices/product_profiles.h"
#include "files/storage.h"
#include "profiles/temp_folder.h"
#include "support/data_home.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;
using sim::Product;

constexpr char kUserUuid[] = "2026_12_13_03_00_00_000";
constexpr char kTemplateUuid[] = "2026_12_13_03_00_00_001";
constexpr ScreenSize kScreen{1920, 1080};

using Reach = std::pair<Product, Connection>;

class EveryProduct : public ::testing::TestWithParam<Reach> {
 protected:
  EveryProduct() : f(Products({GetParam()}), MakeDriver, kUserUuid) {
    f.Discover();
    f.clock.Advance(DeviceSchedule::kStartDelay);
  }
  Product product() const { return GetParam().first; }
  UsbDeviceDriver& driver() { return f.Driver(FamilyOf(product())); }
  Memory memory() { return MemoryOf(f.backend.Device(product())); }
  Json::Value Template() { return profiles::ReadJson(profiles::TemplatePath(FolderOf(product()))); }

  tavlin::testing::DataHome home;
  ManagerFixture f;
};

TEST_P(EveryProduct, ASwitchPutsTheProfileOnTheProductAndSavesIt) {
  ASSERT_TRUE(driver().connected());
  Json::Value templateFile = Template();
  templateFile["profileUUID"] = kTemplateUuid;
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kTemplateUuid), templateFile));
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kUserUuid), UserProfile(product(), kUserUuid)));

  const ProfileSwitchResult toTemplate = SwitchProfile(driver(), kTemplateUuid, kScreen);
  ASSERT_TRUE(toTemplate.complete());
  const Memory templateMemory = memory();
  const ProfileSwitchResult toUser = SwitchProfile(driver(), kUserUuid, kScreen);
  EXPECT_TRUE(toUser.complete());
  EXPECT_TRUE(toUser.loaded);
  EXPECT_TRUE(toUser.saved);
  EXPECT_EQ(driver().currentUuid(), kUserUuid);
  EXPECT_NE(memory(), templateMemory) << "the user's profile must be visible in the product's memory";
  EXPECT_EQ(profiles::ReadJson(ProfilePath(product(), kUserUuid))["Device"][0]["LightInfo"],
            UserProfile(product(), kUserUuid)["Device"][0]["LightInfo"]);
}

// The reset: the strip has put the template into the profile's file; the product takes it as a switch to
// the template would, and the file is not written again.
TEST_P(EveryProduct, AResetSendsTheTemplateAndLeavesTheFileAsTheStripWroteIt) {
  ASSERT_TRUE(driver().connected());
  Json::Value templateFile = Template();
  templateFile["profileUUID"] = kTemplateUuid;
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kTemplateUuid), templateFile));
  ASSERT_TRUE(SwitchProfile(driver(), kTemplateUuid, kScreen).complete());
  const Memory templateMemory = memory();
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kUserUuid), UserProfile(product(), kUserUuid)));
  ASSERT_TRUE(SwitchProfile(driver(), kUserUuid, kScreen).complete());
  ASSERT_NE(memory(), templateMemory);

  templateFile["profileUUID"] = kUserUuid;
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kUserUuid), templateFile));
  const std::string written = profiles::testing::ReadBytes(ProfilePath(product(), kUserUuid));
  const ProfileSwitchResult reset = ResetProfile(driver(), kUserUuid, kScreen);
  EXPECT_TRUE(reset.complete());
  EXPECT_FALSE(reset.saved);
  EXPECT_EQ(memory(), templateMemory);
  EXPECT_EQ(profiles::testing::ReadBytes(ProfilePath(product(), kUserUuid)), written);
}

// A wireless product out of reach takes nothing: the switch stops at the settings and says so; the profile
// is still the one in use and saved, to be put on the product when it comes back.
class OutOfReach : public EveryProduct {};

TEST_P(OutOfReach, TheSwitchStopsAtTheSettings) {
  ASSERT_TRUE(driver().connected());
  ASSERT_TRUE(profiles::WriteJson(ProfilePath(product(), kUserUuid), UserProfile(product(), kUserUuid)));
  const Memory before = memory();
  f.backend.Device(product()).SetOnline(false);
  const ProfileSwitchResult result = SwitchProfile(driver(), kUserUuid, kScreen);
  EXPECT_FALSE(result.complete());
  EXPECT_EQ(result.failedAt, SwitchStep::kSettings);
  EXPECT_EQ(result.keys, 0) << "nothing after the refused part is sent";
  EXPECT_TRUE(result.saved);
  f.backend.Device(product()).SetOnline(true);
  EXPECT_EQ(memory(), before);
}

std::string ReachName(const ::testing::TestParamInfo<Reach>& info) {
  return std::string(FolderOf(info.param.first)) +
         (info.param.second == Connection::Cable ? "_cable" : "_receiver");
}

INSTANTIATE_TEST_SUITE_P(Products, EveryProduct,
                         ::testing::Values(Reach{Product::Keyboard, Connection::Cable},
                                           Reach{Product::Keyboard, Connection::Receiver},
                                           Reach{Product::Mouse, Connection::Cable},
                                           Reach{Product::Mouse, Connection::Receiver},
                                           Reach{Product::MousePad, Connection::Cable}),
                         ReachName);
INSTANTIATE_TEST_SUITE_P(Wireless, OutOfReach,
                         ::testing::Values(Reach{Product::Keyboard, Connection::Receiver},
                                           Reach{Product::Mouse, Connection::Receiver}),
                         ReachName);

}  // namespace
}  // namespace tavlin::devices::testing
