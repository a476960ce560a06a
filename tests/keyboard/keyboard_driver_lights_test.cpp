// The keyboard's per-key lights as the keyboard keeps them: the custom groups' tables (one 512-byte slot
// per group) written when the custom mode is loaded and when the page colours keys, and the frames
// streamed in the host-driven modes. Each light's bytes are its colour scaled by its brightness / 256;
// only lights a key of the keyboard has are filled.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "keyboard_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;

constexpr uint8_t kWriteLightTable = 0x0B;
constexpr std::size_t kLetterA = 64;  // key 64 of the picture ('A') has light 64
constexpr std::size_t kEscape = 0;    // key 0, light 0
constexpr std::size_t kNoKey = 150;   // a place of the picture without a key

KeyboardProfile CustomProfile(int group) {
  KeyboardProfile profile;
  profile.light = PadLight(KeyboardDriver::kModeCustom, 4, 2, 0, 0, 0, 0);
  profile.customGroup = group;
  // Escape full red; 'A' green at half brightness; a light without a key white.
  profile.colours = {{kEscape, {0xFF, 0x00, 0x00, 0xFF}},
                     {kLetterA, {0x00, 0xC8, 0x00, 0x80}},
                     {kNoKey, {0xFF, 0xFF, 0xFF, 0xFF}}};
  return profile;
}

class KeyboardCustomLights : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardCustomLights, LoadingTheCustomModeWritesItsGroupsTable) {
  KeyboardFixture f(GetParam());
  f.WriteProfile(CustomProfile(1));
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  // Group 1's slot starts at 512. 255 x 255 / 256 = 254; 200 x 128 / 256 = 100.
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0xFE, 0x00, 0x00}));
  EXPECT_EQ(f.TableLight(1, kLetterA), (std::vector<uint8_t>{0x00, 100, 0x00}));
  // 126 key positions: the table is 378 bytes, so light 150 has no place in it; nothing beyond is written.
  EXPECT_EQ(f.keyboard().ReadMemory(sim::Region::LightTables, 512 + 378, 134), std::vector<uint8_t>(134, 0));
  EXPECT_EQ(f.TableLight(0, kEscape), (std::vector<uint8_t>{0, 0, 0}));  // other groups untouched
}

TEST_P(KeyboardCustomLights, AnotherGroupIsWrittenAtItsSlotAndNamedInTheBlock) {
  KeyboardFixture f(GetParam());
  f.WriteProfile(CustomProfile(0));
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  const KeyboardEdit edit = f.driver->SelectCustomGroup(2);
  EXPECT_TRUE(edit.accepted);
  EXPECT_EQ(edit.written, kStatusSuccess);
  EXPECT_EQ(f.Block(0)[25], 2);
  EXPECT_EQ(f.SavedDevice()["LightInfo"]["CustomGroup"].asInt(), 2);
  EXPECT_EQ(f.SavedDevice()["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 2);
  // Group 2 has no colours yet: its slot is written dark.
  f.keyboard().WriteMemory(sim::Region::LightTables, 1024, std::vector<uint8_t>{9, 9, 9});
  f.driver->SelectCustomGroup(2);
  EXPECT_EQ(f.TableLight(2, kEscape), (std::vector<uint8_t>{0, 0, 0}));
  // Group 128 would sit at offset 65536, which the protocol's 16-bit offsets wrap to group 0's slot.
  EXPECT_FALSE(f.driver->SelectCustomGroup(128).accepted);
  EXPECT_TRUE(f.driver->SelectCustomGroup(127).accepted);
  EXPECT_EQ(f.driver->customGroup(), 127);
}

TEST_P(KeyboardCustomLights, AGroupPastTheAddressableOnesOverwritesNoOther) {
  KeyboardFixture f(GetParam());
  f.WriteProfile(CustomProfile(128 + 1));
  f.driver->ReadKeyLayout();
  const uint64_t writes = f.keyboard().CommandCount(kWriteLightTable);
  f.driver->LoadProfile();
  EXPECT_EQ(f.driver->WriteCustomLightTable(), kStatusNotExchanged);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteLightTable), writes);
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardCustomLights,
                         ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardKeyColours, AColourGivenToThreeKeysReachesTheLightTable) {
  KeyboardFixture f(Connection::Cable);
  f.WriteProfile(CustomProfile(1));
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  const std::size_t keys[] = {kLetterA, 65, 66};
  const KeyboardEdit edit = f.driver->SetKeyColours(keys, 0x80, 0x40, 0xFF);
  EXPECT_TRUE(edit.accepted);
  EXPECT_EQ(edit.written, kStatusSuccess);
  // Full brightness: 128 -> 127, 64 -> 63, 255 -> 254.
  for (std::size_t key : keys)
    EXPECT_EQ(f.TableLight(1, key), (std::vector<uint8_t>{0x7F, 0x3F, 0xFE})) << key;
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0xFE, 0x00, 0x00}));  // kept
  const Json::Value saved = f.SavedDevice()["CustomLightMode"]["LightColorInfo"][1][65];
  EXPECT_EQ(saved["Red"].asInt(), 0x80);
  EXPECT_EQ(saved["Alpha"].asInt(), 0xFF);
}

TEST(KeyboardKeyColours, LitOrUnlitLightsTakeTheColourTogether) {
  KeyboardFixture f(Connection::Cable);
  f.WriteProfile(CustomProfile(1));
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  // The lit ones: Escape and 'A' (and the light without a key); every other key stays dark.
  ASSERT_TRUE(f.driver->RecolourCustomLights(true, 0x00, 0x00, 0xFF).accepted);
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0, 0, 0xFE}));
  EXPECT_EQ(f.TableLight(1, kLetterA), (std::vector<uint8_t>{0, 0, 0xFE}));
  EXPECT_EQ(f.TableLight(1, 65), (std::vector<uint8_t>{0, 0, 0}));
  // Then the dark ones: the lit keys keep their blue.
  ASSERT_TRUE(f.driver->RecolourCustomLights(false, 0x20, 0x10, 0x00).accepted);
  EXPECT_EQ(f.TableLight(1, 65), (std::vector<uint8_t>{0x1F, 0x0F, 0}));
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0, 0, 0xFE}));
  const Json::Value saved = f.SavedDevice()["CustomLightMode"]["LightColorInfo"][1];
  EXPECT_EQ(saved[65]["Red"].asInt(), 0x20);
  EXPECT_EQ(saved[0]["Blue"].asInt(), 0xFF);
  // Now every light is lit: there is no dark one to colour.
  EXPECT_FALSE(f.driver->RecolourCustomLights(false, 1, 1, 1).accepted);
}

TEST(KeyboardKeyColours, ThroughTheReceiverTheColoursWaitForTheNextGroupLoad) {
  KeyboardFixture f(Connection::Receiver);
  f.WriteProfile(CustomProfile(1));
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  const uint64_t writes = f.keyboard().CommandCount(kWriteLightTable);
  const std::size_t keys[] = {kLetterA};
  const KeyboardEdit edit = f.driver->SetKeyColours(keys, 1, 2, 3);
  EXPECT_TRUE(edit.accepted);
  EXPECT_EQ(edit.written, kStatusNotExchanged);
  EXPECT_EQ(f.keyboard().CommandCount(kWriteLightTable), writes);
  EXPECT_EQ(f.SavedDevice()["CustomLightMode"]["LightColorInfo"][1][64]["Blue"].asInt(), 3);
  EXPECT_FALSE(f.driver->SetKeyColours(std::vector<std::size_t>{170, 400}, 1, 2, 3).accepted);
}

TEST(KeyboardKeyColours, AKeyboardOutOfReachGetsNoTable) {
  KeyboardFixture f(Connection::Receiver);
  f.WriteProfile(CustomProfile(1));
  f.driver->ReadKeyLayout();
  f.keyboard().SetOnline(false);
  f.driver->LoadProfile();
  EXPECT_EQ(f.driver->WriteCustomLightTable(), kStatusNotExchanged);
  f.keyboard().SetOnline(true);
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(KeyboardCustomLightsFromTheKeyboard, ChoosingTheCustomModeOnTheKeyboardWritesTheGroup) {
  KeyboardFixture f(Connection::Cable);
  KeyboardProfile profile = CustomProfile(1);
  profile.light.mode = 6;
  f.WriteProfile(profile);
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0, 0, 0}));
  f.SetBlock(0, 1, {f.driver->modeCodes()[KeyboardDriver::kModeCustom]});
  ASSERT_EQ(f.driver->ReadSettings(), kStatusSuccess);
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0xFE, 0x00, 0x00}));
}

TEST(KeyboardCustomLightsFromThePage, ChoosingTheCustomModeOrAnotherGroupWritesTheGroup) {
  KeyboardFixture f(Connection::Cable);
  KeyboardProfile profile = CustomProfile(1);
  profile.light.mode = 6;
  f.WriteProfile(profile);
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  profiles::LightInfoRecord light = f.driver->LightSettings();
  light.mode = KeyboardDriver::kModeCustom;
  f.driver->SetLightSettings(light);
  EXPECT_EQ(f.TableLight(1, kEscape), (std::vector<uint8_t>{0xFE, 0x00, 0x00}));
  light.customGroup = 3;
  // Group 3 has no colours in the profile: its slot is written dark.
  f.keyboard().WriteMemory(sim::Region::LightTables, 3 * 512, std::vector<uint8_t>{9, 9, 9});
  f.driver->SetLightSettings(light);
  EXPECT_EQ(f.TableLight(3, kEscape), (std::vector<uint8_t>{0, 0, 0}));
}

// ---- streaming -----------------------------------------------------------------------------------------

TEST(KeyboardStreaming, TheHostDrivenModesStreamTheKeysLights) {
  KeyboardFixture f(Connection::Cable);
  KeyboardProfile profile;
  profile.light = PadLight(KeyboardDriver::kModeAudioLevels, 4, 2, 0, 0, 0, 0);
  f.WriteProfile(profile);
  f.driver->ReadKeyLayout();
  f.driver->LoadProfile();
  ASSERT_TRUE(f.driver->WantsLightTick());
  f.driver->SetLightEntry(kEscape, lighting::LightEntry(100, 0, 0, 128).Packed());
  f.driver->SetLightEntry(kNoKey, lighting::LightEntry(255, 255, 255, 255).Packed());
  f.driver->TickLights();
  std::vector<uint8_t> expected(378, 0);
  expected[0] = 50;  // 100 x 128 / 256
  EXPECT_EQ(f.keyboard().ReadMemory(sim::Region::LightFrame, 0, 378), expected);

  f.driver->SetLightControl(false);
  EXPECT_FALSE(f.driver->WantsLightTick());
}

TEST(KeyboardStreaming, TheReceiversGiveUpFollowsTheKeyboardsPresence) {
  KeyboardFixture f(Connection::Receiver);
  f.keyboard().SetOnline(false);
  EXPECT_FALSE(f.driver->IsWirelessOnline());
  EXPECT_TRUE(f.driver->streamingGivenUp(EventLink::Receiver));
  f.keyboard().SetOnline(true);
  EXPECT_TRUE(f.driver->IsWirelessOnline());
  EXPECT_FALSE(f.driver->streamingGivenUp(EventLink::Receiver));
}

}  // namespace
}  // namespace tavlin::devices::testing
