// The keyboard's settings block as the keyboard keeps it: written from the profile by the page's flag and
// report-rate edits, read back from the profile active on the keyboard, and followed through the keyboard's
// events. The repeat settings are the host's alone and never reach the keyboard.
#include <gtest/gtest.h>

#include "devices/light_mode_codes.h"
#include "hid/device_status.h"
#include "keyboard_fixture.h"

namespace tavlin::devices::testing {
namespace {

using sim::Connection;

constexpr uint8_t kWriteConfig = 0x06;

// The keyboard's code for a mode index, from the shipped code table (page variant 0).
uint8_t CodeOf(const KeyboardDriver& driver, uint8_t mode) {
  return mode < driver.modeCodes().size() ? driver.modeCodes()[mode] : mode;
}

struct SettingsFixture : KeyboardFixture {
  explicit SettingsFixture(Connection via) : KeyboardFixture(via) {
    WriteProfile(KeyboardProfile{});
    driver->LoadProfile();
  }
};

class KeyboardSettings : public ::testing::TestWithParam<Connection> {};

TEST_P(KeyboardSettings, TheBlockCarriesTheProfilesLightAndFlags) {
  SettingsFixture f(GetParam());
  ASSERT_EQ(f.driver->WriteSettings(0, 0, 1, 0, 0), kStatusSuccess);
  std::vector<uint8_t> expected(64, 0);
  // Light: static (index 6) at brightness 3, speed 2, direction 1, one colour 11 22 33.
  const std::vector<uint8_t> head = {0, CodeOf(*f.driver, 6), 3, 2, 1, 0, 0x11, 0x22, 0x33};
  std::copy(head.begin(), head.end(), expected.begin());
  expected[20] = 1;  // 6-key flag
  expected[21] = 1;  // Win lock
  expected[22] = 2;  // report rate option 2
  EXPECT_EQ(f.Block(0), expected);
}

TEST_P(KeyboardSettings, EveryFlagAndTheReportRateAreWrittenAtOnce) {
  struct Case {
    const char* name;
    std::function<KeyboardEdit(KeyboardDriver&)> edit;
    std::size_t byte;
    uint8_t value;
    const char* key;
    int stored;
  };
  const Case cases[] = {
      {"win lock off", [](KeyboardDriver& d) { return d.SetWinLock(false); }, 21, 0, "WinFlag", 0},
      {"W lock on", [](KeyboardDriver& d) { return d.SetWLock(true); }, 19, 1, "WFlag", 1},
      {"6-key off", [](KeyboardDriver& d) { return d.SetKey6(false); }, 20, 0, "Key6Flag", 0},
      {"rate 3", [](KeyboardDriver& d) { return d.SetPollingRate(3); }, 22, 3, "PollingRate", 3},
      {"rate 7 is 0", [](KeyboardDriver& d) { return d.SetPollingRate(7); }, 22, 0, "PollingRate", 0},
      {"rate -1 is 0", [](KeyboardDriver& d) { return d.SetPollingRate(-1); }, 22, 0, "PollingRate", 0},
  };
  for (const Case& c : cases) {
    SettingsFixture f(GetParam());
    f.SetBlock(0, c.byte, {0x5A});
    const KeyboardEdit edit = c.edit(*f.driver);
    EXPECT_TRUE(edit.accepted) << c.name;
    EXPECT_EQ(edit.written, kStatusSuccess) << c.name;
    EXPECT_EQ(f.Block(0)[c.byte], c.value) << c.name;
    EXPECT_EQ(f.SavedDevice()["SystemStages"][c.key].asInt(), c.stored) << c.name;
  }
}

TEST_P(KeyboardSettings, RepeatSettingsAreKeptByTheHostAlone) {
  SettingsFixture f(GetParam());
  const uint64_t writes = f.keyboard().CommandCount(kWriteConfig);
  EXPECT_EQ(f.driver->SetRepeatDelay(2).written, kStatusNotExchanged);
  EXPECT_EQ(KeyboardDriver::RepeatDelayMs(2), 750);
  EXPECT_EQ(f.driver->SetRepeatRate(12).written, kStatusNotExchanged);
  f.driver->SetRepeatDelay(9);  // not an option: the first
  EXPECT_EQ(f.keyboard().CommandCount(kWriteConfig), writes);
  EXPECT_EQ(f.SavedDevice()["SystemStages"]["RepeatDelay"].asInt(), 0);
  EXPECT_EQ(f.SavedDevice()["SystemStages"]["Repeat"].asInt(), 12);
}

TEST_P(KeyboardSettings, ReadingTakesTheActiveProfilesBlock) {
  SettingsFixture f(GetParam());
  f.SetActiveProfile(2);
  // Profile 2's block at 128: spectrum (index 4), brightness 2, keyboard speed 1 (host speed 3), W lock
  // and 6-key set, Win lock clear, report rate 1 (which the host does not take from the keyboard).
  f.SetBlock(2, 1, {CodeOf(*f.driver, 4), 2, 1, 0, 1, 9, 8, 7});
  f.SetBlock(2, 18, {4, 1, 1, 0, 1});
  ASSERT_EQ(f.driver->ReadSettings(), kStatusSuccess);
  EXPECT_EQ(f.driver->activeProfile(), 2);
  const profiles::LightInfoRecord light = f.driver->LightSettings();
  EXPECT_EQ(light.mode, 4);
  EXPECT_EQ(light.brightness, 2);
  EXPECT_EQ(light.speed, 3);
  EXPECT_EQ(light.multiColor, 1);
  EXPECT_EQ(light.red, 9);
  EXPECT_EQ(light.zzccLedMode, 4);
  EXPECT_EQ(f.driver->keyboardSystem(), (profiles::KeyboardSystemRecord{31, 2, 1, 2, 1, 0}));
  const Json::Value saved = f.SavedDevice();
  EXPECT_EQ(saved["LightInfo"]["SelectItem"].asInt(), 4);
  EXPECT_EQ(saved["SystemStages"]["WFlag"].asInt(), 1);
  EXPECT_EQ(saved["SystemStages"]["WinFlag"].asInt(), 0);
  EXPECT_EQ(saved["SystemStages"]["PollingRate"].asInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Links, KeyboardSettings, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(KeyboardSettingsUnreachable, AnEditTheKeyboardCannotTakeIsSavedAndSaysSo) {
  SettingsFixture f(Connection::Receiver);
  f.keyboard().SetOnline(false);
  const KeyboardEdit edit = f.driver->SetPollingRate(1);
  EXPECT_TRUE(edit.accepted);
  EXPECT_EQ(edit.written, kStatusNotExchanged);
  EXPECT_EQ(f.Block(0)[22], 0);
  EXPECT_EQ(f.SavedDevice()["SystemStages"]["PollingRate"].asInt(), 1);
}

TEST(KeyboardSettingsUnreachable, AFailedReadChangesNothing) {
  SettingsFixture f(Connection::Receiver);
  f.SetBlock(0, 19, {1, 1, 1});
  f.keyboard().SetOnline(false);
  EXPECT_EQ(f.driver->ReadSettings(), kStatusNotExchanged);
  EXPECT_EQ(f.driver->keyboardSystem(), (profiles::KeyboardSystemRecord{31, 2, 1, 2, 0, 1}));
}

}  // namespace
}  // namespace tavlin::devices::testing
