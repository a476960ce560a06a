// The headset's settings block, power record, reset and equaliser loading as the simulated headset
// and the profile file see them.
#include <gtest/gtest.h>

#include "headset_fixture.h"
#include "hid/device_status.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::headset::testing {
namespace {

// Mode 2, level 3, speed 1 and colour 10, 20, 30 are written with WriteSettings. Nine bytes are
// then read from the Config region at offset 64.
TEST(HeadsetSettings, TheBlockIsWrittenInTheHeadsetsTermsAndReadBackInTheHosts) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();
  ASSERT_FALSE(f.driver->modeCodes().empty());
  f.driver->SetLightSettings(devices::testing::PadLight(2, 3, 1, 1, 10, 20, 30));
  ASSERT_EQ(f.driver->WriteSettings(1, 0, 0, 0, 0), tavlin::kStatusSuccess);
  const std::vector<uint8_t> block = f.headset().ReadMemory(sim::Region::Config, 64, 9);
  // Byte 1 holds the headset's code for host mode 2, taken from modeCodes(), not the index 2
  // itself.
  EXPECT_EQ(block[1], f.driver->modeCodes()[2]);  // the mode's code
  EXPECT_EQ(block[2], 3);
  EXPECT_EQ(block[3], 4 - 1);  // the headset counts speed the other way round
  EXPECT_EQ(block[5], 1);
  // Bytes 6–8 carry the colour 10, 20, 30 unchanged.
  EXPECT_EQ((std::vector<uint8_t>(block.begin() + 6, block.end())), (std::vector<uint8_t>{10, 20, 30}));

  // The headset says profile 1 is active: the block comes back as the host's mode index and speed.
  f.headset().WriteMemory(sim::Region::Config, 0, std::vector<uint8_t>{1});
  f.driver->SetSyncedLighting(true);
  ASSERT_EQ(f.driver->ReadSettings(), tavlin::kStatusSuccess);
  // ReadSettings turns synced lighting off even though it was switched on just before.
  EXPECT_FALSE(f.driver->syncedLighting());
  EXPECT_EQ(f.driver->LightSettings().mode, 2);
  EXPECT_EQ(f.driver->LightSettings().speed, 1);
  // blockCopy() keeps the raw block, so byte 0 still shows profile 1.
  EXPECT_EQ(f.driver->blockCopy()[0], 1);
  ASSERT_TRUE(f.page.light.has_value());
  // ReadSettings also pushes the light settings it read to the page, with the colour unchanged.
  EXPECT_EQ(f.page.light->red, 10);
}

TEST(HeadsetSettings, ThePowerRecordGoesToThePowerDisplayAsACableRecord) {
  HeadsetFixture f;
  f.headset().SetPower(70, 1);
  // PollPower reads the headset's power state and hands the record to the page. This test checks
  // only byte 3, which is 0 here.
  f.driver->PollPower();
  ASSERT_TRUE(f.page.power.has_value());
  EXPECT_EQ((*f.page.power)[3], 0);
}

// The record's eqType is 13. The loaded bands are preset B's (index 1), not A's all-ones bands,
// and the preset names load with them.
TEST(HeadsetSettings, TypeThirteenLoadsTheBandsOfTheStoredUserPreset) {
  HeadsetFixture f;
  profiles::CVi6533Profiledata data;
  data.SetProfilePath(f.ProfilePath());
  data.SetTemplatePath(profiles::TemplatePath("HD"));
  data.Load(f.ProfilePath());
  data.SetUserPresetNames({"A", "B"});
  data.SetUserPresetBands(0, std::vector<int>(10, 1));
  data.SetUserPresetBands(1, {5, 4, 3, 2, 1, 0, -1, -2, -3, -4});
  data.SetHeadsetSystem({0, 1, 13, 1, 1, 50, 1, 50});
  ASSERT_TRUE(data.Save());
  f.driver->LoadProfile();
  EXPECT_EQ(f.driver->bandValues(), (std::vector<int>{5, 4, 3, 2, 1, 0, -1, -2, -3, -4}));
  EXPECT_EQ(f.driver->userPresetNames(), (std::vector<std::string>{"A", "B"}));
}

// EqType is set to 9 first, so a match with the template afterwards proves that ResetToDefaults
// rewrote both the file and the in-memory record.
TEST(HeadsetSettings, ResetToDefaultsPutsTheTemplateInTheProfileFile) {
  HeadsetFixture f;
  f.driver->InitialSync();
  f.driver->StopPreview();
  f.driver->ChooseEqType(9);
  ASSERT_EQ(f.SystemStages()["EqType"].asInt(), 9);
  f.driver->ResetToDefaults();
  const Json::Value templateStages = profiles::ReadJson(profiles::TemplatePath("HD"))["Device"][0]["SystemSetStages"];
  EXPECT_EQ(f.SystemStages()["EqType"].asInt(), templateStages["EqType"].asInt());
  EXPECT_EQ(f.driver->systemRecord().eqType, templateStages["EqType"].asInt());
}

}  // namespace
}  // namespace tavlin::headset::testing
