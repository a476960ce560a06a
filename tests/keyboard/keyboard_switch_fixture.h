#pragma once

// The keyboard as the profile-switch tests take it: on its cable or receiver with the macros of its
// folder, its office profile in use and "Gaming" to switch to, whose keys run two macros. What of Gaming
// the keyboard must hold and the file must keep is said here once for every switch test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "keyboard/keyboard_fixture.h"
#include "macros/macro_test_files.h"

namespace tavlin::devices::testing {

// Key 18 (a plain key) repeats macro 2 three times, key 64 runs macro 1 in mode 1: in key order, the
// image holds macro 2 then macro 1.
inline constexpr std::size_t kFirstMacroKey = 18;
inline constexpr std::size_t kSecondMacroKey = 64;
inline constexpr uint8_t kMacroKeyEvent = 10;

struct KeyboardSwitch : KeyboardFixture {
  static constexpr const char* kName = "Keyboard";
  static constexpr const char* kGamingUuid = kOtherKeyboardUuid;
  // The packets the keyboard is made to miss: one part way through the key table, one of the settings.
  static constexpr int kKeyTablePacket = 3;
  static constexpr int kSettingsPacket = 0;
  static constexpr profiles::DefaultAssignment kLetterA{0x20, 0x00, 0x04};

  explicit KeyboardSwitch(sim::Connection via,
                          std::shared_ptr<KeyMacroHooks> hooks = std::make_shared<FolderMacroHooks>())
      : KeyboardFixture(via, true, WithHooks(std::move(hooks))) {
    using macros::testing::Keystrokes;
    using macros::testing::WriteEvents;
    WriteProfile(KeyboardProfile{});
    WriteProfile(Gaming(), kGamingUuid);
    macros::testing::WriteList(Folder(), {{"unused", "m0"}, {"burst", "m1"}, {"click", "m2"}});
    WriteEvents(Folder(), "m0", Keystrokes(3));
    WriteEvents(Folder(), "m1", {{kMacroKeyEvent, 0x05, true, 20}, {kMacroKeyEvent, 0x05, false, 40}});
    WriteEvents(Folder(), "m2", {{1, 0x01, true, 7}});
    driver->InitialSync();
    driver->StopPreview();
    factoryKeys = KeyTable();
  }

  static KeyboardProfile Gaming() {
    KeyboardProfile profile;
    profile.name = "Gaming";
    profile.light = PadLight(5, 2, 4, 1, 7, 8, 9);
    profile.system = {10, 1, 0, 3, 1, 0};
    profile.assigned = {{0, kLetterA}, {kFirstMacroKey, {0x71, 2, 3}}, {kSecondMacroKey, {0x70, 1, 1}}};
    return profile;
  }
  static std::filesystem::path Folder() { return profiles::ProductFolder("keyboard"); }
  ProfileSwitchResult Switch() { return SwitchProfile(*driver, kGamingUuid, {1920, 1080}); }
  bool GamingBlockOnDevice() {
    const std::vector<uint8_t> block = Block(0);
    return block[2] == 2 && block[3] == 0 && block[5] == 1 && block[6] == 7 && block[19] == 1 &&
           block[20] == 0 && block[22] == 3;
  }
  // Gaming's own member in its file.
  bool GamingSaved() { return SavedDevice(kGamingUuid)["SystemStages"]["PollingRate"] == 3; }
  void ExpectGamingShown() {
    ASSERT_TRUE(page.state);
    EXPECT_EQ(driver->keyboardSystem().pollingRate, 3);
  }

  std::vector<uint8_t> factoryKeys;

 private:
  static KeyboardDriverOptions WithHooks(std::shared_ptr<KeyMacroHooks> hooks) {
    KeyboardDriverOptions options;
    options.macros = std::move(hooks);
    return options;
  }
};

}  // namespace tavlin::devices::testing
